// Where the program's placement rules (window/placement, checked case by case in
// tst_placement) put a window, for the desktop tests to expect of a real window manager:
//
//   place-window place SCREEN MODE CLIENT STORED FRAME [main-form | MAIN]
//       the outer top-left corner a window gets when it is shown;
//   place-window keep SCREEN CORNER CLIENT FRAME
//       where a shown window whose frame's corner is at CORNER is moved to lie on SCREEN.
//
// SCREEN and CLIENT are WxH, STORED and CORNER X,Y, FRAME the frame's widths
// LEFT,TOP,RIGHT,BOTTOM, MAIN the main window's outer X,Y and client W,H; MODE as a layout
// spells it. Prints "X Y".

#include "window/placement.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

std::vector<int> Numbers(const char *text)
{
    std::vector<int> numbers;
    const std::string s(text);
    size_t from = 0;
    while (from <= s.size()) {
        const size_t end = s.find_first_of(",x", from);
        numbers.push_back(std::stoi(s.substr(from, end - from)));
        if (end == std::string::npos)
            break;
        from = end + 1;
    }
    return numbers;
}

std::optional<TPosition> Mode(const char *name)
{
    if (!std::strcmp(name, "poScreenCenter"))
        return TPosition::poScreenCenter;
    if (!std::strcmp(name, "poDesktopCenter"))
        return TPosition::poDesktopCenter;
    if (!std::strcmp(name, "poMainFormCenter"))
        return TPosition::poMainFormCenter;
    return std::nullopt;
}

TScreenInfo OneScreen(const std::vector<int> &size)
{
    TScreenInfo screens;
    screens.monitors = {QRect(0, 0, size.at(0), size.at(1))};
    screens.desktop = screens.monitors.front();
    return screens;
}

QMargins Frame(const std::vector<int> &widths) { return {widths.at(0), widths.at(1), widths.at(2), widths.at(3)}; }

int Usage()
{
    std::fputs("usage: place-window place SCREEN MODE CLIENT STORED FRAME [main-form | MAIN]\n"
               "       place-window keep SCREEN CORNER CLIENT FRAME\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char *argv[])
{
    try {
        QPoint corner;
        if (argc >= 7 && argc <= 8 && !std::strcmp(argv[1], "place")) {
            const std::optional<TPosition> mode = Mode(argv[3]);
            if (!mode)
                return Usage();
            const std::vector<int> client = Numbers(argv[4]), stored = Numbers(argv[5]);
            TPlacementRequest request;
            request.mode = *mode;
            request.client = QSize(client.at(0), client.at(1));
            request.stored = QPoint(stored.at(0), stored.at(1));
            request.frame = Frame(Numbers(argv[6]));
            request.screens = OneScreen(Numbers(argv[2]));
            if (argc == 8 && !std::strcmp(argv[7], "main-form")) {
                request.isMainForm = true;
            } else if (argc == 8) {
                const std::vector<int> main = Numbers(argv[7]);
                request.mainForm = QRect(main.at(0), main.at(1), main.at(2), main.at(3));
            }
            corner = PlaceForm(request);
        } else if (argc == 6 && !std::strcmp(argv[1], "keep")) {
            const std::vector<int> at = Numbers(argv[3]), client = Numbers(argv[4]);
            corner = KeepReachable(QPoint(at.at(0), at.at(1)), QSize(client.at(0), client.at(1)),
                                   Frame(Numbers(argv[5])), OneScreen(Numbers(argv[2])));
        } else {
            return Usage();
        }
        std::printf("%d %d\n", corner.x(), corner.y());
        return 0;
    } catch (const std::exception &) {  // a number that is none, or one too few
        return Usage();
    }
}
