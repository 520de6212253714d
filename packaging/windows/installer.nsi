; SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
; SPDX-License-Identifier: MIT

; The Windows installer of Тримвель: per user without administrator rights by default, for all
; users with /ALLUSERS (run as administrator). /S installs and uninstalls silently, /D=FOLDER
; names the folder. Installing over an earlier version uninstalls it first, in its own folder,
; wherever the new one goes. The earlier version is the one the installed-programs entry records:
; a folder that holds another program's uninstaller is refused, and nothing of it runs.
; pack.py defines VERSION, VERSION4, PUBLISHER, COPYRIGHT, ICON, FOLDER, FILES and OUTFILE.

Unicode true
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
; The installed files are dated by their install, not by the build: the same bytes every build.
SetDateSave off
RequestExecutionLevel user

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define PRODUCT "Тримвель"
!define UNINSTALL_LIST "Software\Microsoft\Windows\CurrentVersion\Uninstall"
!define UNINSTALL_KEY "${UNINSTALL_LIST}\ru.trimvel.trimvel"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=1049 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка программы ${PRODUCT} ${VERSION}"
VIAddVersionKey /LANG=1049 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "© ${COPYRIGHT}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE LeaveFolderPage
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\trimvel.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

Var AllUsers
; The folder of the earlier version, as its installed-programs entry records it; "" if none.
Var Earlier

; /ALLUSERS: the registry and the Start menu of the machine, not of the user; administrators only.
!macro ChooseUsers un
Function ${un}ChooseUsers
    StrCpy $AllUsers 0
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/ALLUSERS" $1
    ${IfNot} ${Errors}
        UserInfo::GetAccountType
        Pop $2
        ${If} $2 != "Admin"
            MessageBox MB_ICONSTOP "Установка для всех пользователей требует прав администратора: запустите программу установки от имени администратора." /SD IDOK
            ; ERROR_ELEVATION_REQUIRED
            SetErrorLevel 740
            Quit
        ${EndIf}
        StrCpy $AllUsers 1
        SetShellVarContext all
    ${Else}
        SetShellVarContext current
    ${EndIf}
FunctionEnd
!macroend
!insertmacro ChooseUsers ""
!insertmacro ChooseUsers "un."

; SameFolder: $0 becomes 1 when the folders $1 and $2 are one, as Windows compares paths (full
; paths, letters of either case alike, a backslash at the end or not), 0 otherwise.
Function SameFolder
    ${If} $1 == ""
    ${OrIf} $2 == ""
        StrCpy $0 0
        Return
    ${EndIf}
    System::Call 'kernel32::GetFullPathNameW(w r1, i ${NSIS_MAX_STRLEN}, w .r1, p 0)'
    System::Call 'kernel32::GetFullPathNameW(w r2, i ${NSIS_MAX_STRLEN}, w .r2, p 0)'
    ${Do}
        StrCpy $0 $1 1 -1
        ${IfThen} $0 == "\" ${|} StrCpy $1 $1 -1 ${|}
    ${LoopWhile} $0 == "\"
    ${Do}
        StrCpy $0 $2 1 -1
        ${IfThen} $0 == "\" ${|} StrCpy $2 $2 -1 ${|}
    ${LoopWhile} $0 == "\"
    ; Ordinal, ignoring case, as the file system compares names (CSTR_EQUAL is 2).
    System::Call 'kernel32::CompareStringOrdinal(w r1, i -1, w r2, i -1, i 1) i .r0'
    ${If} $0 == 2
        StrCpy $0 1
    ${Else}
        StrCpy $0 0
    ${EndIf}
FunctionEnd

; ForeignFolder: $0 becomes 1 when $INSTDIR holds an uninstaller that is not the earlier
; version's: any uninstall.exe in a folder other than the one our entry records. Installing
; there would run or overwrite another program's uninstaller.
Function ForeignFolder
    StrCpy $0 0
    ${If} ${FileExists} "$INSTDIR\uninstall.exe"
        StrCpy $1 $INSTDIR
        StrCpy $2 $Earlier
        Call SameFolder
        ${If} $0 == 0
            StrCpy $0 1
        ${Else}
            StrCpy $0 0
        ${EndIf}
    ${EndIf}
FunctionEnd

!define FOREIGN_FOLDER_TEXT "В папке «$INSTDIR» уже установлена другая программа: в ней есть чужая программа удаления uninstall.exe. Чтобы не повредить ту программу, ${PRODUCT} не будет установлен в эту папку. Выберите другую папку."

Function .onInit
    Call ChooseUsers
    ; An earlier install of the same kind is upgraded where it is, unless /D names a folder.
    ReadRegStr $Earlier SHCTX "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $INSTDIR == ""
        ${If} $Earlier != ""
            StrCpy $INSTDIR $Earlier
        ${ElseIf} $AllUsers == 1
            StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
        ${Else}
            StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${PRODUCT}"
        ${EndIf}
    ${EndIf}
    ; A silent install has no folder page to send the user back to: it ends here, before it has
    ; changed anything.
    ${If} ${Silent}
        Call ForeignFolder
        ${If} $0 == 1
            MessageBox MB_ICONSTOP "${FOREIGN_FOLDER_TEXT}" /SD IDOK
            ; ERROR_ALREADY_EXISTS
            SetErrorLevel 183
            Quit
        ${EndIf}
    ${EndIf}
FunctionEnd

; The user stays on the folder page to choose another folder.
Function LeaveFolderPage
    Call ForeignFolder
    ${If} $0 == 1
        MessageBox MB_ICONSTOP "${FOREIGN_FOLDER_TEXT}"
        Abort
    ${EndIf}
FunctionEnd

Function un.onInit
    Call un.ChooseUsers
FunctionEnd

Section
    ; The earlier version's folder spelled otherwise (by /D= or on the folder page) is the same
    ; folder, and keeps the name its entry records.
    StrCpy $1 $INSTDIR
    StrCpy $2 $Earlier
    Call SameFolder
    StrCpy $R5 $0
    ${IfThen} $R5 == 1 ${|} StrCpy $INSTDIR $Earlier ${|}

    ; What the earlier version's entry says it made, read before its uninstaller takes the entry
    ; away: the folder that holds its install folder (%LOCALAPPDATA%\Programs), which is the new
    ; install's too only when the new folder is beside the earlier one; and the list of
    ; installed programs itself, which a fresh user profile lacks.
    ${GetParent} "$INSTDIR" $R0
    ReadRegDWORD $R4 SHCTX "${UNINSTALL_KEY}" "MadeParentFolder"
    ReadRegDWORD $R2 SHCTX "${UNINSTALL_KEY}" "MadeUninstallList"
    StrCpy $R1 ""
    ${If} $Earlier != ""
        ${GetParent} "$Earlier" $R3
        StrCpy $1 $R0
        StrCpy $2 $R3
        Call SameFolder
        ${IfThen} $0 == 1 ${|} StrCpy $R1 $R4 ${|}
    ${EndIf}

    ; The earlier version's own uninstaller, from the folder its entry records, takes away what
    ; it put there, so that none of its files stays behind, wherever the new version goes; it
    ; runs in place (_?=) and is deleted after. An uninstall.exe anywhere else is not ours and
    ; never runs (the folder page and .onInit refuse a folder that holds one).
    ${If} $Earlier != ""
    ${AndIf} ${FileExists} "$Earlier\uninstall.exe"
        ${If} $AllUsers == 1
            ExecWait '"$Earlier\uninstall.exe" /S /ALLUSERS _?=$Earlier'
        ${Else}
            ExecWait '"$Earlier\uninstall.exe" /S _?=$Earlier'
        ${EndIf}
        Delete "$Earlier\uninstall.exe"
        ; Moved to another folder: the earlier one goes too, as its uninstaller would have taken
        ; it (with the folder above, if it made that) but for itself running there.
        ${If} $R5 == 0
            RMDir "$Earlier"
            ${IfThen} $R4 == 1 ${|} RMDir "$R3" ${|}
        ${EndIf}
    ${EndIf}

    ; The folder above and the list, when this install makes them, are taken away again with it;
    ; a folder or a list that was there before, even an empty one, stays.
    ${IfNot} ${FileExists} "$R0\*.*"
        StrCpy $R1 1
    ${EndIf}
    ClearErrors
    EnumRegKey $0 SHCTX "${UNINSTALL_LIST}" 0
    ${If} ${Errors}
        StrCpy $R2 1
    ${EndIf}

    !include "${FILES}.install.nsh"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    SetOutPath "$INSTDIR"
    CreateShortcut "${SHORTCUT}" "$INSTDIR\trimvel.exe" "" "$INSTDIR\trimvel.exe" 0

    ${If} $AllUsers == 1
        StrCpy $0 '"$INSTDIR\uninstall.exe" /ALLUSERS'
    ${Else}
        StrCpy $0 '"$INSTDIR\uninstall.exe"'
    ${EndIf}
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\trimvel.exe,0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" "$0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" "$0 /S"
    ${If} $R1 == 1
        WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "MadeParentFolder" 1
    ${EndIf}
    ${If} $R2 == 1
        WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "MadeUninstallList" 1
    ${EndIf}
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $1 $2 $3
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $1
SectionEnd

Section Uninstall
    ; Only the files and folders this installer made: anything else in the folder stays.
    !include "${FILES}.uninstall.nsh"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    ReadRegDWORD $R1 SHCTX "${UNINSTALL_KEY}" "MadeParentFolder"
    ${If} $R1 == 1
        ${GetParent} "$INSTDIR" $R0
        RMDir "$R0"
    ${EndIf}
    Delete "${SHORTCUT}"
    ReadRegDWORD $R2 SHCTX "${UNINSTALL_KEY}" "MadeUninstallList"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
    ; A list of installed programs that this install began goes when its last entry has.
    ${If} $R2 == 1
        DeleteRegKey /ifempty SHCTX "${UNINSTALL_LIST}"
    ${EndIf}
SectionEnd
