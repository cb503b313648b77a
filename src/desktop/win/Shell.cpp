// The shell starts the handler registered for the link's scheme and answers once it has started,
// not once the link is delivered: Qt takes that for success, and so did a handler that fails after
// it (Wine's hands mail links on to the Linux desktop and ends with 0 whatever comes of them). What
// the handler's own end tells is read for a moment; anything short of a failure stays unconfirmed.
#include "desktop/Shell.h"

#include <string>

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

namespace desktop {

namespace {
// Long enough for a handler that cannot start its program to end, short enough for a click.
constexpr DWORD HandlerEndWaitMs = 1500;
} // namespace

HandOver handToSystem(const QUrl &url)
{
    // The shell may hand the link to an extension it reaches through COM.
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const std::wstring link = QString::fromLatin1(url.toEncoded()).toStdWString();
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof info;
    // No box of the shell's own for a link nothing takes: the caller tells the user what to do.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpVerb = L"open";
    info.lpFile = link.c_str();
    info.nShow = SW_SHOWNORMAL;
    HandOver result = HandOver::Unconfirmed;
    if (!::ShellExecuteExW(&info)) {
        result = HandOver::Failed;
    } else if (info.hProcess) {
        DWORD code = 0;
        if (::WaitForSingleObject(info.hProcess, HandlerEndWaitMs) == WAIT_OBJECT_0 &&
            ::GetExitCodeProcess(info.hProcess, &code) && code != 0)
            result = HandOver::Failed;
        ::CloseHandle(info.hProcess);
    }
    if (SUCCEEDED(com))
        ::CoUninitialize();
    return result;
}

} // namespace desktop
