// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

// What a Windows screen reader meets in the program, read through UI Automation, the interface
// screen readers read, from another process as they do. Driven line by line on stdin:
//   tree TITLE      the control view of the top-level window named TITLE (waited for)
//   focused TITLE   the element of that window that has the keyboard focus
//   quit
// Each answer is a block of lines ended by a line ".". Between blocks, the events a screen
// reader hears: "event focus ...", "event opened ..." (a window), "event text ..." (a text
// changed), "event notification ..." (an announcement). Output is UTF-8.

#include <initguid.h>

#include <windows.h>

#include <ole2.h>
#include <uiautomation.h>

#include <cstdio>
#include <mutex>
#include <string>

namespace {

std::mutex g_output;

std::string utf8(const wchar_t *text, int length = -1)
{
    if (text == nullptr)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size_t(size) : 0, '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    if (length < 0 && !out.empty())
        out.pop_back(); // the terminating zero
    return out;
}

std::wstring wide(const std::string &text)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring out(size > 0 ? size_t(size) : 0, L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size);
    return out;
}

void emit(const std::string &lines)
{
    const std::lock_guard<std::mutex> lock(g_output);
    std::fwrite(lines.data(), 1, lines.size(), stdout);
    std::fflush(stdout);
}

std::string quoted(const std::string &text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out + '"';
}

const char *controlTypeName(long id)
{
    static const struct {
        long id;
        const char *name;
    } names[] = {
        {UIA_ButtonControlTypeId, "Button"},     {UIA_CustomControlTypeId, "Custom"},
        {UIA_EditControlTypeId, "Edit"},         {UIA_TextControlTypeId, "Text"},
        {UIA_WindowControlTypeId, "Window"},     {UIA_PaneControlTypeId, "Pane"},
        {UIA_TitleBarControlTypeId, "TitleBar"}, {UIA_MenuBarControlTypeId, "MenuBar"},
        {UIA_MenuControlTypeId, "Menu"},         {UIA_MenuItemControlTypeId, "MenuItem"},
        {UIA_ImageControlTypeId, "Image"},       {UIA_GroupControlTypeId, "Group"},
        {UIA_DocumentControlTypeId, "Document"},
    };
    for (const auto &n : names)
        if (n.id == id)
            return n.name;
    return nullptr;
}

std::string text(BSTR value)
{
    std::string out = utf8(value, int(SysStringLen(value)));
    SysFreeString(value);
    return out;
}

// A property of a later version of the element interface, where the element has it. (Wine
// answers the generic GetCurrentPropertyValue with nothing, so each property has its getter.)
template <typename Interface, typename Value>
bool later(IUIAutomationElement *element, HRESULT (STDMETHODCALLTYPE Interface::*get)(Value *),
           Value *value)
{
    Interface *later = nullptr;
    if (FAILED(element->QueryInterface(__uuidof(Interface), reinterpret_cast<void **>(&later))) ||
        later == nullptr)
        return false;
    const bool got = SUCCEEDED((later->*get)(value));
    later->Release();
    return got;
}

IUIAutomationCondition *g_focused = nullptr;

// Whether the element has the keyboard focus, by the condition a reader searches with (Wine
// answers the property's getter with nothing).
bool hasFocus(IUIAutomationElement *element)
{
    IUIAutomationElement *found = nullptr;
    if (FAILED(element->FindFirst(TreeScope_Element, g_focused, &found)) || found == nullptr)
        return false;
    found->Release();
    return true;
}

// One element as a line: its control type, its name, and what else a reader says of it.
std::string describe(IUIAutomationElement *element)
{
    CONTROLTYPEID typeId = 0;
    element->get_CurrentControlType(&typeId);
    const char *type = controlTypeName(typeId);
    std::string line = type != nullptr ? type : "ControlType" + std::to_string(typeId);
    BSTR name = nullptr;
    line += ' ' + quoted(SUCCEEDED(element->get_CurrentName(&name)) ? text(name) : "?");
    BSTR description = nullptr;
    if (later(element, &IUIAutomationElement6::get_CurrentFullDescription, &description)) {
        const std::string described = text(description);
        if (!described.empty())
            line += " description=" + quoted(described);
    }
    BOOL dialog = FALSE;
    if (later(element, &IUIAutomationElement9::get_CurrentIsDialog, &dialog) && dialog)
        line += " dialog";
    if (hasFocus(element))
        line += " focused";
    return line;
}

// The control view, as a screen reader moves through it: the elements that are controls.
void walk(IUIAutomationElement *element, IUIAutomationCondition *controls, int depth,
          std::string &out)
{
    out += std::string(size_t(depth) * 2, ' ') + describe(element) + '\n';
    IUIAutomationElementArray *children = nullptr;
    if (FAILED(element->FindAll(TreeScope_Children, controls, &children)) || children == nullptr)
        return;
    int count = 0;
    children->get_Length(&count);
    for (int i = 0; i < count; ++i) {
        IUIAutomationElement *child = nullptr;
        if (SUCCEEDED(children->GetElement(i, &child)) && child != nullptr) {
            walk(child, controls, depth + 1, out);
            child->Release();
        }
    }
    children->Release();
}

class Handlers : public IUIAutomationFocusChangedEventHandler,
                 public IUIAutomationEventHandler,
                 public IUIAutomationNotificationEventHandler
{
  public:
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **out) override
    {
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IUIAutomationFocusChangedEventHandler))
            *out = static_cast<IUIAutomationFocusChangedEventHandler *>(this);
        else if (iid == __uuidof(IUIAutomationEventHandler))
            *out = static_cast<IUIAutomationEventHandler *>(this);
        else if (iid == __uuidof(IUIAutomationNotificationEventHandler))
            *out = static_cast<IUIAutomationNotificationEventHandler *>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE HandleFocusChangedEvent(IUIAutomationElement *sender) override
    {
        emit("event focus " + describe(sender) + '\n');
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE HandleAutomationEvent(IUIAutomationElement *sender,
                                                    EVENTID id) override
    {
        const char *what = id == UIA_Window_WindowOpenedEventId ? "opened" : "text";
        emit(std::string("event ") + what + ' ' + describe(sender) + '\n');
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE HandleNotificationEvent(IUIAutomationElement *sender,
                                                      NotificationKind, NotificationProcessing,
                                                      BSTR displayString, BSTR) override
    {
        emit("event notification " + quoted(utf8(displayString, int(SysStringLen(displayString)))) +
             " from " + describe(sender) + '\n');
        return S_OK;
    }
};

// A top-level window by its title, as a screen reader takes the window that comes to the front.
IUIAutomationElement *findWindow(IUIAutomation *automation, const std::string &title)
{
    HWND window = nullptr;
    // A window that is just opening is not there yet.
    for (int i = 0; i < 200 && window == nullptr; ++i) {
        window = FindWindowW(nullptr, wide(title).c_str());
        if (window == nullptr)
            Sleep(100);
    }
    IUIAutomationElement *found = nullptr;
    if (window != nullptr)
        automation->ElementFromHandle(window, &found);
    return found;
}

} // namespace

int main()
{
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)))
        return 2;
    IUIAutomation *automation = nullptr;
    if (FAILED(CoCreateInstance(CLSID_CUIAutomation, nullptr, CLSCTX_INPROC_SERVER,
                                __uuidof(IUIAutomation), reinterpret_cast<void **>(&automation)))) {
        std::fputs("error: no UI Automation here (CUIAutomation)\n", stderr);
        return 2;
    }
    IUIAutomationElement *desktop = nullptr;
    automation->GetRootElement(&desktop);
    IUIAutomationCondition *controls = nullptr;
    if (desktop == nullptr || FAILED(automation->get_ControlViewCondition(&controls)) ||
        controls == nullptr) {
        std::fputs("error: no desktop element or control view here\n", stderr);
        return 2;
    }

    VARIANT yes;
    yes.vt = VT_BOOL;
    yes.boolVal = VARIANT_TRUE;
    if (FAILED(
            automation->CreatePropertyCondition(UIA_HasKeyboardFocusPropertyId, yes, &g_focused))) {
        std::fputs("error: no search by the keyboard focus here\n", stderr);
        return 2;
    }

    Handlers handlers;
    std::string subscribed = "subscribed:";
    if (SUCCEEDED(automation->AddFocusChangedEventHandler(nullptr, &handlers)))
        subscribed += " focus";
    for (const EVENTID id : {UIA_Window_WindowOpenedEventId, UIA_Text_TextChangedEventId})
        if (SUCCEEDED(automation->AddAutomationEventHandler(id, desktop, TreeScope_Subtree, nullptr,
                                                            &handlers)))
            subscribed += id == UIA_Window_WindowOpenedEventId ? " opened" : " text";
    IUIAutomation5 *automation5 = nullptr;
    if (SUCCEEDED(automation->QueryInterface(__uuidof(IUIAutomation5),
                                             reinterpret_cast<void **>(&automation5))) &&
        SUCCEEDED(automation5->AddNotificationEventHandler(desktop, TreeScope_Subtree, nullptr,
                                                           &handlers)))
        subscribed += " notification";
    emit(subscribed + "\n.\n");

    char buffer[1024];
    while (std::fgets(buffer, sizeof buffer, stdin) != nullptr) {
        std::string line(buffer);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        const std::string command = line.substr(0, line.find(' '));
        const std::string argument =
            line.find(' ') == std::string::npos ? std::string() : line.substr(line.find(' ') + 1);
        if (command == "quit")
            break;
        std::string out;
        IUIAutomationElement *window = findWindow(automation, argument);
        if (window == nullptr) {
            out = "error: no window " + quoted(argument) + '\n';
        } else if (command == "tree") {
            walk(window, controls, 0, out);
        } else if (command == "focused") {
            // The innermost element that has the focus: the last of the window's descendants
            // that do, in the tree's order.
            IUIAutomationElementArray *focused = nullptr;
            int count = 0;
            if (SUCCEEDED(window->FindAll(TreeScope_Descendants, g_focused, &focused)) &&
                focused != nullptr)
                focused->get_Length(&count);
            IUIAutomationElement *innermost = nullptr;
            if (count > 0)
                focused->GetElement(count - 1, &innermost);
            out = innermost != nullptr ? describe(innermost) + '\n' : "error: nothing focused\n";
            if (innermost != nullptr)
                innermost->Release();
            if (focused != nullptr)
                focused->Release();
        } else {
            out = "error: unknown command " + quoted(command) + '\n';
        }
        if (window != nullptr)
            window->Release();
        emit(out + ".\n");
    }
    automation->RemoveAllEventHandlers();
    if (automation5 != nullptr)
        automation5->Release();
    controls->Release();
    desktop->Release();
    automation->Release();
    CoUninitialize();
    return 0;
}
