// The engine measures a text only where its characters cannot tell that it fits: that bound
// must never let a text pass that is wider than its box, or the report would print it at
// another size than measuring gives.
#include "platform/report/pagemodel.h"

#include <gtest/gtest.h>

namespace {

struct FontCase
{
    const char *name;
    double size;
    bool bold;
    bool italic;
};

QFont fontOf(const FontCase &c)
{
    QFont font("DejaVu Sans");
    font.setPointSizeF(c.size);
    font.setBold(c.bold);
    font.setItalic(c.italic);
    return font;
}

class SurelyNarrower : public ::testing::TestWithParam<FontCase>
{
};

} // namespace

// Every pair of printable Latin-1 characters, kerned apart or together, and runs of the pairs
// kerned furthest apart: none is taken as fitting a box a hair narrower than its measure.
TEST_P(SurelyNarrower, NeverPassesATextWiderThanItsBox)
{
    const QFont font = fontOf(GetParam());
    QString characters;
    for (char16_t u = 0x20; u <= 0xff; ++u) {
        if (u < 0x7f || u >= 0xa0)
            characters += QChar(u);
    }
    int passed = 0;
    auto check = [&](const QString &text) {
        const double width = TextMetrics::textWidth(font, text);
        EXPECT_FALSE(TextMetrics::surelyNarrower(font, text, width - 0.001)) << text.toStdString();
        passed += TextMetrics::surelyNarrower(font, text, width * 2 + 10) ? 1 : 0;
    };
    for (const QChar a : characters) {
        for (const QChar b : characters)
            check(QString(a) + b);
    }
    for (const char *run : {"«Æ«Æ«Æ«Æ", "Þ-Þ-Þ-Þ-", "C-C-C-C-", "TTTTTTTT", "AVAVAV",
                            "ffiffl", "Ærø møde på Østergård", "  two blanks  "})
        check(QString::fromUtf8(run));
    // Texts well inside their box pass without measuring (a soft hyphen measures nothing).
    EXPECT_GT(passed, 0.99 * double(characters.size() * characters.size() + 8));
    // Outside Latin-1, or with a line break, the text is always measured.
    for (const char *text : {"会议", "Party 🎉", "اجتماع", "Line\tone", "Line\none"})
        EXPECT_FALSE(TextMetrics::surelyNarrower(font, QString::fromUtf8(text), 1000)) << text;
}

INSTANTIATE_TEST_SUITE_P(
    ReportFonts, SurelyNarrower,
    ::testing::Values(FontCase{"Text", 8.5, false, false}, FontCase{"Caption", 9, true, false},
                      FontCase{"Sort", 9, false, true}, FontCase{"Title", 16, true, false}),
    [](const auto &info) { return std::string(info.param.name); });
