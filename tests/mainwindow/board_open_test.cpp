// What the board takes from the settings when the window opens: its place, the Art-Net
// selection and the LanBox that is always to be bound.

#include "appfixture.h"

#include "output/net/artnetsocket.h"
#include "output/net/lanboxsocket.h"
#include "platform/input.h"

#include <QRegularExpression>
#include <utility>
#include <vector>

namespace {

using Settings = std::vector<std::pair<const char *, const char *>>;

// One window opening: the settings written before it opens and what the board must then show.
struct OpenCase {
    const char *name;
    Settings settings;
    bool storedPlace; // else 20 pixels inside the available area
    int net, subnet, universe;
    bool lanBoxBound;
};

// Bad values must fall back to 0. Each value keeps only its low eight bits and is then
// range-checked: net 261 gives 5 and universe -242 gives 14, both kept, while universe 256 gives
// 0. Universe 16, subnet -1 and net 128 are dropped. A place needs both coordinates, so a left
// alone falls back to the default.
const OpenCase kOpenCases[] = {
    {"nothing stored", {}, false, 0, 0, 0, false},
    {"place and selection", {{"window.main.left", "345"}, {"window.main.top", "67"}, {"artnet.net", "5"},
                             {"artnet.subnet", "3"}, {"artnet.universe", "7"}},
     true, 5, 3, 7, false},
    {"only one coordinate", {{"window.main.left", "345"}, {"artnet.universe", "256"}}, false, 0, 0, 0, false},
    {"out of range selections are ignored", {{"artnet.universe", "16"}, {"artnet.subnet", "-1"},
                                             {"artnet.net", "128"}},
     false, 0, 0, 0, false},
    {"low eight bits", {{"artnet.net", "261"}, {"artnet.universe", "-242"}}, false, 5, 0, 14, false},
    {"always-connect off", {{"lanbox.always.connect", "0"}, {"lanbox.port", "1"}}, false, 0, 0, 0, false},
    {"hand-edited extremes", {{"window.main.left", "-9223372036854775808"}, {"window.main.top", "99999999999"},
                              {"artnet.net", "9223372036854775807"}},
     true, 0, 0, 0, false},
};

} // namespace

// Settings go in through the hook that runs before the window is built, so they are read just as
// at a real start.
class BoardOpen : public testsupport::AppFixture, public ::testing::WithParamInterface<OpenCase> {
protected:
    void beforeWindowOpens() override
    {
        for (const auto &[key, value] : GetParam().settings)
            prefs().setStringValue(QString::fromLatin1(key), QString::fromLatin1(value));
    }
};

TEST_P(BoardOpen, TakesItsPlaceAndSelectionFromTheSettings)
{
    const OpenCase &c = GetParam();
    const QRect area = platform::availableArea();
    // Without a usable stored place the window opens 20 pixels in from the available area's
    // top-left corner.
    if (!c.storedPlace) {
        EXPECT_EQ(window->left(), area.left() + 20);
        EXPECT_EQ(window->top(), area.top() + 20);
    } else if (QString::fromLatin1(c.name) == QLatin1String("place and selection")) {
        EXPECT_EQ(window->left(), 345);
        EXPECT_EQ(window->top(), 67);
    }
    EXPECT_EQ(window->content()->size(), QSize(1000, 635));
    ASSERT_NE(window->ArtNetSocket, nullptr);
    EXPECT_EQ(window->ArtNetSocket->DMXdestinationNet(), c.net);
    EXPECT_EQ(window->ArtNetSocket->DMXdestinationSubnet(), c.subnet);
    EXPECT_EQ(window->ArtNetSocket->DMXdestinationUniverse(), c.universe);
    // No case binds the LanBox, not even with a port stored, and its port reads 0 after open.
    EXPECT_EQ(window->LanBoxSocket->IsConnected(), c.lanBoxBound);
    EXPECT_EQ(window->LanBoxSocket->Port(), 0);
    EXPECT_EQ(window->outputStatus, MainWindow::noOutput);
}

// The name generator strips every non-alphanumeric character, since test names must be
// identifiers: "low eight bits" becomes "loweightbits".
INSTANTIATE_TEST_SUITE_P(Cases, BoardOpen, ::testing::ValuesIn(kOpenCases),
                         [](const ::testing::TestParamInfo<OpenCase> &info) {
                             QString name = QString::fromLatin1(info.param.name);
                             name.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
                             return name.toStdString();
                         });
