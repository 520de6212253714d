; SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
; SPDX-License-Identifier: MIT

; The Windows installer of Тримвель: per user without administrator rights by default, for all
; users with /ALLUSERS (run as administrator). /S installs and uninstalls silently, /D=FOLDER
; names the folder. Installing over an earlier version uninstalls it first, in its own folder.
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
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\trimvel.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

Var AllUsers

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

Function .onInit
    Call ChooseUsers
    ; An earlier install of the same kind is upgraded where it is; /D names a folder otherwise.
    ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 != ""
        StrCpy $INSTDIR $0
    ${ElseIf} $INSTDIR == ""
        ${If} $AllUsers == 1
            StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
        ${Else}
            StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${PRODUCT}"
        ${EndIf}
    ${EndIf}
FunctionEnd

Function un.onInit
    Call un.ChooseUsers
FunctionEnd

Section
    ; The folder that holds the install folder (%LOCALAPPDATA%\Programs), when this or the
    ; earlier version made it, is taken away again with it.
    ${GetParent} "$INSTDIR" $R0
    ReadRegDWORD $R1 SHCTX "${UNINSTALL_KEY}" "MadeParentFolder"
    ${IfNot} ${FileExists} "$R0\*.*"
        StrCpy $R1 1
    ${EndIf}
    ; Likewise the list of installed programs itself, which a fresh user profile lacks: a list
    ; that was there before, even an empty one, stays.
    ReadRegDWORD $R2 SHCTX "${UNINSTALL_KEY}" "MadeUninstallList"
    ClearErrors
    EnumRegKey $0 SHCTX "${UNINSTALL_LIST}" 0
    ${If} ${Errors}
        StrCpy $R2 1
    ${EndIf}

    ; The earlier version's own uninstaller takes away what it put there, so that none of its
    ; files stays behind; it runs in place (_?=) and is deleted after.
    ${If} ${FileExists} "$INSTDIR\uninstall.exe"
        ${If} $AllUsers == 1
            ExecWait '"$INSTDIR\uninstall.exe" /S /ALLUSERS _?=$INSTDIR'
        ${Else}
            ExecWait '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
        ${EndIf}
        Delete "$INSTDIR\uninstall.exe"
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
