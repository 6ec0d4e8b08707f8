// Prints what Windows (here: Wine) reports about the visible top-level windows, one JSON
// object: the primary screen's size and, per window, its title, outer rectangle, where
// its client area begins on screen, the client size and whether it is the foreground
// window. The Wine desktop tests read a step's place from it.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const wchar_t *text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

std::string JsonString(const std::string &text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
            continue;
        }
        out += c;
    }
    return out + "\"";
}

BOOL CALLBACK PrintWindow(HWND window, LPARAM first)
{
    if (!IsWindowVisible(window))
        return TRUE;
    wchar_t title[512] = {};
    // Not GetWindowTextW: asked of another program's window, it may wait for an answer
    // from that program, which a program still starting does not give.
    InternalGetWindowText(window, title, 512);
    RECT outer, client;
    GetWindowRect(window, &outer);

    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    bool &isFirst = *reinterpret_cast<bool *>(first);
    std::printf("%s\n  {\"title\": %s, \"outer\": [%ld, %ld, %ld, %ld], \"client_position\": [%ld, %ld], "
                "\"client_size\": [%ld, %ld], \"foreground\": %s}",
                isFirst ? "" : ",", JsonString(Utf8(title)).c_str(), outer.left, outer.top, outer.right - outer.left,
                outer.bottom - outer.top, origin.x, origin.y, client.right, client.bottom,
                GetForegroundWindow() == window ? "true" : "false");
    isFirst = false;
    return TRUE;
}

}  // namespace

int main()
{
    std::printf("{\"screen\": [%d, %d], \"windows\": [", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    bool first = true;
    EnumWindows(PrintWindow, reinterpret_cast<LPARAM>(&first));
    std::printf("\n]}\n");
    return 0;
}
