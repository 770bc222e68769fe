// The menu and the registration as they appear: Japanese captions in the IPA
// fonts that stand in for the fonts the forms are laid out with. With
// QUARVEL_SCREENSHOT set to a folder, the pictures are saved there.
#include "ShellFixture.h"

#include "shell/Fonts.h"
#include "shell/SetInit.h"

#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>

using namespace vb;

namespace {

// The picture of a form; saved when a folder for screenshots is named.
QImage Picture(QWidget& form, const QString& name)
{
    const QImage image = form.grab().toImage();
    const QString folder = qEnvironmentVariable("QUARVEL_SCREENSHOT");
    if (!folder.isEmpty())
        image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
    return image;
}

// Distinct colours in a picture: a blank form has one or two.
int Colours(const QImage& image)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            seen.insert(image.pixel(x, y));
    return int(seen.size());
}

} // namespace

TEST_F(ShellTest, MenuAndRegistrationShowTheirCaptionsInTheIpaFonts)
{
    SubstituteJapaneseFonts();
    RegisterCompany();
    const auto menu = Start();

    for (const char* name : {"cmdF1", "cmdEnd", "Label1", "MSGB", "Option1_0"}) {
        auto* w = Control<QWidget>(*menu, name);
        EXPECT_EQ(w->font().family(), QStringLiteral("ＭＳ Ｐゴシック")) << name;
        EXPECT_EQ(QFontInfo(w->font()).family(), QStringLiteral("IPAPGothic")) << name;
    }
    EXPECT_EQ(Caption(Control<QLabel>(*menu, "Label1")), QStringLiteral("見積書作成プログラム"));
    EXPECT_EQ(Caption(Control<QPushButton>(*menu, "cmdF12")), QStringLiteral("ご わ さ ん  （F12）"));
    const QImage picture = Picture(*menu, QStringLiteral("quarvel-menu"));
    EXPECT_EQ(picture.width(), 1018);
    EXPECT_GT(Colours(picture), 20);

    Press(*menu, Qt::Key_F7);
    const auto setInit = Forms::Get<SetInit>();
    ASSERT_TRUE(setInit.Visible());
    EXPECT_EQ(QFontInfo(Control<QWidget>(*setInit, "btnRejist")->font()).family(), QStringLiteral("IPAPGothic"));
    EXPECT_GT(Colours(Picture(*setInit, QStringLiteral("quarvel-setinit"))), 20);
    Press(*setInit, Qt::Key_Escape);
    EXPECT_TRUE(menu.Visible());
}

TEST_F(ShellTest, MenuLayoutColoursAndTypeSizes)
{
    RegisterCompany();
    const auto menu = Start();

    // Client area 15270 by 11025 twips on light cyan.
    EXPECT_DOUBLE_EQ(menu->ScaleWidth(), 15270);
    EXPECT_DOUBLE_EQ(menu->ScaleHeight(), 11025);
    EXPECT_EQ(menu->BackColor(), 0xFFFFC0);
    EXPECT_EQ(ForeColor(Control<QWidget>(*menu, "Option3_99")), 0x800000);   // navy

    struct Type {
        const char* control;
        double points;
        bool bold;
    };
    const Type types[] = {
        {"cmdF1", 15.75, true}, {"cmdF12", 15.75, true}, {"cmdF08", 15.75, true}, {"cmdEnd", 15.75, true},
        {"MSGB", 15.75, true},  {"Option1_0", 12, true}, {"Option3_99", 12, true}, {"lblDate", 12, true},
        {"lblTime", 12, true},  {"Label1", 24, false},
    };
    for (const Type& t : types) {
        const QFont font = Control<QWidget>(*menu, t.control)->font();
        EXPECT_DOUBLE_EQ(font.pointSizeF(), t.points) << t.control;
        EXPECT_EQ(font.bold(), t.bold) << t.control;
    }

    // The bars span the form; the title panel, the body and the hint line
    // stand in its middle.
    for (const char* bar : {"SSPanel2", "SSPanel3"})
        EXPECT_DOUBLE_EQ(Form::Width(Control<QWidget>(*menu, bar)), menu->ScaleWidth()) << bar;
    for (const char* centred : {"SSPanel1", "Frame0", "MSGB"}) {
        const QWidget* w = Control<QWidget>(*menu, centred);
        EXPECT_NEAR(Form::Left(w), (menu->ScaleWidth() - Form::Width(w)) / 2, TwipsPerPixel) << centred;
    }
}

TEST_F(ShellTest, DisabledChoicesAndButtonsLoseTheirColour)
{
    RegisterCompany();
    const auto menu = Start();
    // Pixels of the picture of a control in (or close to) a text colour.
    const auto pixelsIn = [](QWidget* w, QColor colour) {
        const QImage image = w->grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor p = image.pixelColor(x, y);
                if (std::abs(p.red() - colour.red()) + std::abs(p.green() - colour.green()) +
                        std::abs(p.blue() - colour.blue()) < 40)
                    ++n;
            }
        return n;
    };
    // "すべて" is navy in its .ui file, 見積書作成 takes its dark red in code.
    const std::pair<const char*, QColor> cases[] = {{"Option3_99", QColor(0, 0, 128)}, {"cmdF1", QColor(128, 0, 0)}};
    QWidget* body = Control<QWidget>(*menu, "Frame0");
    for (const auto& [name, colour] : cases) {
        QWidget* control = Control<QWidget>(*menu, name);
        EXPECT_GT(pixelsIn(control, colour), 20) << name;
        // Disabled, as the body of the menu is until the start-up has ended.
        body->setEnabled(false);
        EXPECT_EQ(pixelsIn(control, colour), 0) << name;
        body->setEnabled(true);
        EXPECT_GT(pixelsIn(control, colour), 20) << name;
    }
}

TEST_F(ShellTest, MenuCaptionsAndTheOrderOfTheKinds)
{
    RegisterCompany();
    const auto menu = Start();

    struct Text {
        const char* control;
        const char* caption;
    };
    const Text texts[] = {
        {"cmdF3", "得 意 先 登 録  （F3）"},
        {"cmdF4", "摘　要　登　録  （F4）"},
        {"cmdF5", "単　位　登　録  （F5）"},
        {"cmdF6", "備　考　登　録  （F6）"},
        {"cmdF7", "初　期　設　定 （F7）"},
        {"cmdF08", "件　名　登　録  （F8）"},
        {"cmdF10", "バックアップ  （F10）"},
        {"cmdF11", "リ ス ト ア    （F11）"},
        {"cmdF12", "ご わ さ ん  （F12）"},
        {"cmdEnd", "終　　了　 　　（ESC）"},
        {"MSGB", "Ｆ1 ～ Ｆ12 のキーで選択して下さい（マウスクリックでも可）  "},
        {"Label1", "見積書作成プログラム"},
        {"Label2", "新規作成を行います"},
        {"Label3", "データの修正"},
        {"Label4", "データの印刷"},
        {"Label5", "一覧表の印刷"},
        {"Label6", "データの削除"},
        {"Label7", "データのコピー"},
        {"Label8", "（発行日を指定）"},
        {"Option3_99", "すべて"},
    };
    for (const Text& t : texts)
        EXPECT_EQ(Caption(Control<QWidget>(*menu, t.control)), QString::fromUtf8(t.caption)) << t.control;

    // Both groups carry the six kinds by index; the first shows them in one
    // row, the backup group in two rows of three.
    const char* captions[] = {"見積書", "請求書", "支払書", "契約書", "請　書", "納品書"};
    for (int i = 0; i < 6; ++i)
        for (const char* group : {"Option1_%1", "Option3_%1"}) {
            const QByteArray name = QString::fromLatin1(group).arg(i).toLatin1();
            EXPECT_EQ(Caption(Control<QWidget>(*menu, name.constData())), QString::fromUtf8(captions[i])) << name.constData();
        }
    // The indexes of a group in reading order, row by row.
    auto order = [&](const char* group) {
        std::vector<int> indexes{0, 1, 2, 3, 4, 5};
        auto place = [&](int i) {
            const QWidget* w = Control<QWidget>(*menu, QString::fromLatin1(group).arg(i).toLatin1().constData());
            return std::pair(w->y(), w->x());
        };
        std::sort(indexes.begin(), indexes.end(), [&](int a, int b) { return place(a) < place(b); });
        return indexes;
    };
    EXPECT_EQ(order("Option1_%1"), (std::vector<int>{0, 3, 4, 5, 1, 2}));
    EXPECT_EQ(order("Option3_%1"), (std::vector<int>{0, 3, 4, 5, 1, 2}));
    EXPECT_EQ(Control<QWidget>(*menu, "Option3_0")->y(), Control<QWidget>(*menu, "Option3_4")->y());
    EXPECT_LT(Control<QWidget>(*menu, "Option3_4")->y(), Control<QWidget>(*menu, "Option3_5")->y());
    EXPECT_EQ(Control<QWidget>(*menu, "Option1_0")->y(), Control<QWidget>(*menu, "Option1_2")->y());
}
