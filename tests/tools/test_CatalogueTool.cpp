// The catalogue tool's conversions and its command line.
#include "CatalogueFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace
{

using Lines = std::vector<std::string>;

std::string Join(const Lines& lines, const char* ending)
{
    std::string text;
    for (const auto& line : lines)
        text += line + ending;
    return text;
}

bool HasLineBreakOrNul(const std::string& line)
{
    return line.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

} // namespace

TEST(CatalogueConversion, RoundTripKeepsEveryLineAndNeverBreaksOne)
{
    const Lines plain = {
        "a header that stays readable",
        "",
        "x",
        "Format=240*320",
        "Nokia > - 6600",
        "  spaces at both ends  ",
        "\x01\x02\x03\x7f",                 // codes near 0
        "\xe8\xea\xf2\xf4\xf5\xf7\xfe\xff", // codes near 255 that scramble to harmless codes
        "\t\x0b\x0c",
    };
    const std::string shipped = ScrambleCatalogue(Join(plain, "\n"));

    const Lines shippedLines = SplitTextLines(shipped);
    ASSERT_EQ(shippedLines.size(), plain.size()) << "a scrambled line holds a line break or NUL";
    EXPECT_EQ(shippedLines[0], plain[0]);
    for (std::size_t i = 1; i < plain.size(); ++i) {
        EXPECT_EQ(shippedLines[i].size(), 2 * plain[i].size());
        EXPECT_FALSE(HasLineBreakOrNul(shippedLines[i]));
    }
    EXPECT_EQ(UnscrambleCatalogue(shipped), Join(plain, "\n"));
    EXPECT_EQ(ScrambleCatalogue(Join(plain, "\n")), shipped)
        << "the same source must give the same file";
}

TEST(CatalogueConversion, PlainTextWithCrLfGivesTheSameFile)
{
    const Lines plain = {"header", "[START BRAND]", "Nokia", "[END BRAND]"};
    EXPECT_EQ(ScrambleCatalogue(Join(plain, "\r\n")), ScrambleCatalogue(Join(plain, "\n")));
}

TEST(CatalogueConversion, RefusesWhatTheWizardCouldNotReadBack)
{
    struct Case {
        std::string plain;
        std::string lineInMessage;
    };
    const std::vector<Case> cases = {
        {"header\nok\nbad \xe9 line\n", "line 3"}, // scrambles to NUL
        {"header\n\xf3\n", "line 2"},              // scrambles to LF
        {"header\nok\nok\n\xf6", "line 4"},        // scrambles to CR
        {std::string("header\nok\nN\0kia\n", 16), "line 3"},
    };
    for (const auto& c : cases) {
        try {
            ScrambleCatalogue(c.plain);
            ADD_FAILURE() << "accepted: " << c.plain;
        } catch (const CatalogueError& error) {
            EXPECT_NE(std::string(error.what()).find(c.lineInMessage), std::string::npos)
                << error.what();
        }
    }
    // The header is copied, not scrambled, so no code is forbidden there.
    EXPECT_NO_THROW(ScrambleCatalogue("caf\xe9 header\nok\n"));
}

TEST(CatalogueCommand, ScramblesAndUnscramblesFiles)
{
    const QString tool =
        QString::fromLocal8Bit(qgetenv("TROVIK_BINARY_DIR")) + "/bin/trovik-catalogue";
    ASSERT_TRUE(QFile::exists(tool)) << tool.toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString plain = dir.filePath("plain.txt");
    const QString shipped = dir.filePath("MobilePhone.txt");
    const QString back = dir.filePath("back.txt");
    const QByteArray source =
        "header\n[START BRAND]\nNokia\n[END BRAND]\nFormat=176*208\nNokia > - 6600\n";
    {
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(source);
    }
    auto run = [&](const QStringList& args) {
        QProcess p;
        p.start(tool, args);
        p.waitForFinished(30000);
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    EXPECT_EQ(run({"scramble", plain, shipped}), 0);
    EXPECT_EQ(run({"unscramble", shipped, back}), 0);
    QFile f(back);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), source);

    EXPECT_EQ(run({"scramble", plain}), 2);
    EXPECT_EQ(run({"shuffle", plain, shipped}), 2);
    EXPECT_EQ(run({"scramble", dir.filePath("missing.txt"), dir.filePath("out.txt")}), 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("out.txt")));
    EXPECT_EQ(run({"scramble", plain, dir.filePath("no/such/folder/out.txt")}), 1);
}

// `check` reads a user's supplement beside the wizard's catalogue, found as the wizard finds it
// (any letter case), through the wizard's rules, and says what each model gets.
TEST(CatalogueCommand, ChecksASupplementAsTheWizardReadsIt)
{
    const QString tool =
        QString::fromLocal8Bit(qgetenv("TROVIK_BINARY_DIR")) + "/bin/trovik-catalogue";
    // The catalogue's last size is the one a model without a size line of its own would take.
    const std::string catalogue = ScrambleCatalogue("header\n[START BRAND]\nSamsung\nNokia\n"
                                                    "[END BRAND]\nFormat=2160*3840\n"
                                                    "Samsung > - Galaxy S Big\n");
    struct Case {
        const char* name;
        const char* supplement;
        int exitCode;
        const char* report;
    };
    const Case cases[] = {
        {"good", "Format=1080*2340\nSamsung > - Galaxy A16 5G\n", 0,
         "  line 2: Samsung > - Galaxy A16 5G -> \"Galaxy A16 5G\" under Samsung, 1080 x 2340"},
        {"no size line", "Samsung > - Galaxy A16 5G\n", 1,
         "! line 1: Samsung > - Galaxy A16 5G -> \"Galaxy A16 5G\" under Samsung, 2160 x 3840, "
         "the last size of MobilePhone.txt"},
        {"1080 x 2340", "Format=1080 x 2340\nSamsung > - Galaxy A16 5G\n", 1,
         "! line 1: Format=1080 x 2340 -> read as 0 x 0"},
        {"landscape", "Format=2340*1080\nNokia > - Wide\n", 1,
         "! line 2: Nokia > - Wide -> \"Wide\" under Nokia, 2340 x 1080: a landscape size"},
        {"unknown brand", "Format=1080*2400\nTecnoo > - Spark 99\n", 1,
         "! line 2: Tecnoo > - Spark 99 -> names no brand of the brand list"},
        {"same name as a shipped model", "Format=1080*2340\nSamsung > - Galaxy S Big\n", 0,
         "already in the catalogue: the wizard takes the first, 2160 x 3840"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        for (const auto& [name, text] :
             {std::pair{QString("mobilephone.txt"), catalogue},
              std::pair{QString("OtherMobilephone.txt"), std::string(c.supplement)}}) {
            QFile f(dir.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(text.data(), static_cast<qint64>(text.size()));
        }
        QProcess p;
        p.start(tool, {"check", dir.filePath("OtherMobilephone.txt")});
        ASSERT_TRUE(p.waitForFinished(30000));
        const std::string out = p.readAllStandardOutput().toStdString();
        EXPECT_EQ(p.exitCode(), c.exitCode) << out;
        EXPECT_NE(out.find(c.report), std::string::npos) << out;
    }
}

TEST(CatalogueCommand, CheckWithoutACatalogueBesideTheSupplementSaysSo)
{
    const QString tool =
        QString::fromLocal8Bit(qgetenv("TROVIK_BINARY_DIR")) + "/bin/trovik-catalogue";
    QTemporaryDir dir;
    QFile f(dir.filePath("OtherMobilephone.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Format=1080*2340\nSamsung > - Galaxy A16 5G\n");
    f.close();
    QProcess p;
    p.start(tool, {"check", f.fileName()});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(p.readAllStandardError().contains("no MobilePhone.txt beside"));
}
