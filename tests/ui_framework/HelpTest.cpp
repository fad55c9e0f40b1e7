// SPDX-License-Identifier: GPL-3.0-or-later
// F1 help: which file opens (the help file named after the executable, else
// the manual, else a message), with a launcher that records what it is given
// instead of starting a viewer; where the manual is looked for; and the
// manual as built: well-formed, every link and picture in it found offline.
#include "Help.h"
#include "DialogBase.h"
#include "DialogSuite.h"
#include "WindowsLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The build tree's copy of the manual, where the build puts it: the Russian
// page, and the English one beside it.
const QString kBuiltManual = QStringLiteral(BUILT_MANUAL_DIR "/index.html");
const QString kBuiltEnglishManual = QStringLiteral(BUILT_MANUAL_DIR "/index.en.html");

QString Canonical(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

// A file that exists while this object lives.
class ScopedFile
{
public:
    explicit ScopedFile(const QString& path) : m_path(path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        m_bCreated = file.open(QIODevice::WriteOnly);
    }
    ~ScopedFile() { QFile::remove(m_path); }
    ScopedFile(const ScopedFile&) = delete;
    ScopedFile& operator=(const ScopedFile&) = delete;

    bool Created() const { return m_bCreated; }

private:
    QString m_path;
    bool m_bCreated = false;
};

} // namespace

class HelpTest : public testing_support::DialogSuite
{
    Q_OBJECT

private:
    std::unique_ptr<CDialogBase> m_pDlg;
    std::vector<QUrl> m_opened;
    bool m_bViewerStarts = true;

    // This program's help file: its name with ".HLP" beside it.
    static QString OwnHelpFile()
    {
        return QCoreApplication::applicationDirPath() + "/help_tests.HLP";
    }

    void SetUp() override
    {
        // The windows' language when none was chosen.
        framework::SetWindowsLanguage(catalogue::Language::Russian);
        m_opened.clear();
        m_bViewerStarts = true;
        framework::SetHelpLauncher([this](const QUrl& url) {
            m_opened.push_back(url);
            return m_bViewerStarts;
        });
        m_pDlg = std::make_unique<CDialogBase>(nullptr);
        QVERIFY(testing_support::ShowActive(m_pDlg.get()));
        QVERIFY2(!QFile::exists(OwnHelpFile()), "a help file left over from an earlier run");
    }

    void TearDown() override { m_pDlg.reset(); }

    void PressF1() { QTest::keyClick(m_pDlg.get(), Qt::Key_F1); }

    void ExpectFailureMessage()
    {
        QCOMPARE(m_pRecorder->messages.size(), std::size_t{1});
        QCOMPARE(m_pRecorder->messages[0].text, QString("Failed to launch help."));
        QCOMPARE(m_pRecorder->messages[0].title, QString("help_tests"));
    }

private slots:
    void helpFileNamedAfterTheExecutableComesFirst()
    {
        const ScopedFile helpFile(OwnHelpFile());
        QVERIFY(helpFile.Created());
        PressF1();
        QCOMPARE(m_opened.size(), std::size_t{1});
        QCOMPARE(m_opened[0], QUrl::fromLocalFile(OwnHelpFile()));
        QVERIFY(m_pRecorder->messages.empty());
    }

    void withoutAHelpFileTheManualOpens()
    {
        PressF1();
        QCOMPARE(m_opened.size(), std::size_t{1});
        QVERIFY(m_opened[0].isLocalFile());
        QCOMPARE(Canonical(m_opened[0].toLocalFile()), Canonical(kBuiltManual));
        QCOMPARE(m_opened[0].fragment(), QString());
        QVERIFY(m_pRecorder->messages.empty());
    }

    void f1OpensThePageOfTheLanguageChosen()
    {
        framework::SetWindowsLanguage(catalogue::Language::English);
        PressF1();
        framework::LaunchHelp(m_pDlg.get(), "results");
        framework::SetWindowsLanguage(catalogue::Language::Russian);
        PressF1();
        QCOMPARE(m_opened.size(), std::size_t{3});
        QCOMPARE(Canonical(m_opened[0].toLocalFile()), Canonical(kBuiltEnglishManual));
        QCOMPARE(Canonical(m_opened[1].toLocalFile()), Canonical(kBuiltEnglishManual));
        QCOMPARE(m_opened[1].fragment(), QString("results"));
        QCOMPARE(Canonical(m_opened[2].toLocalFile()), Canonical(kBuiltManual));
        QCOMPARE(framework::ManualPath(catalogue::Language::English),
                 QFileInfo(framework::ManualPath(catalogue::Language::Russian))
                     .dir()
                     .filePath("index.en.html"));
    }

    void manualOpensAtTheAskedSection()
    {
        framework::LaunchHelp(m_pDlg.get(), "results");
        QCOMPARE(m_opened.size(), std::size_t{1});
        QCOMPARE(Canonical(m_opened[0].toLocalFile()), Canonical(kBuiltManual));
        QCOMPARE(m_opened[0].fragment(), QString("results"));
    }

    void withNeitherAMessageAndNoViewer()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QVERIFY(QDir(root.path()).mkpath("prefix/bin"));
        framework::SetExecutableLocator([&] { return root.filePath("prefix/bin/quadrature"); });
        PressF1();
        QVERIFY(m_opened.empty());
        ExpectFailureMessage();
    }

    void aViewerThatFailsGivesTheMessage()
    {
        m_bViewerStarts = false;
        PressF1();
        QCOMPARE(m_opened.size(), std::size_t{1});
        ExpectFailureMessage();
    }

    // Where an executable finds the manual of a tree laid out under a
    // temporary folder.
    void manualLookup_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("tree");
        QTest::addColumn<bool>("found");
        // An installed program: <prefix>/bin beside <prefix>/share.
        QTest::newRow("installed") << "usr/bin/quadrature"
                                   << "usr" << true;
        // A test program in the build tree: build/tests/<suite>.
        QTest::newRow("two folders deeper") << "build/tests/ui/ui_tests"
                                            << "build" << true;
        // The search stops there: a tree further up belongs to something else.
        QTest::newRow("three folders deeper") << "a/b/c/d/program"
                                              << "a" << false;
        QTest::newRow("no manual anywhere") << "usr/bin/quadrature"
                                            << "" << false;
    }

    void manualLookup()
    {
        QFETCH(QString, executable);
        QFETCH(QString, tree);
        QFETCH(bool, found);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QVERIFY(QDir(root.path()).mkpath(QFileInfo(executable).path()));
        const QString manual = tree.isEmpty()
                                   ? QString()
                                   : root.filePath(tree + "/" QUADRATURE_HELP_DIR "/index.html");
        std::unique_ptr<ScopedFile> manualFile;
        if (!manual.isEmpty()) {
            manualFile = std::make_unique<ScopedFile>(manual);
            QVERIFY(manualFile->Created());
        }
        framework::SetExecutableLocator([&] { return root.filePath(executable); });
        const QString path = framework::ManualPath();
        if (found)
            QCOMPARE(Canonical(path), Canonical(manual));
        else
            QCOMPARE(path, QString());
    }

    // The manual parses as XML (it is written as XHTML-compatible HTML5),
    // and every link inside it names a section that exists, every picture,
    // style sheet or link to a file names a file beside it: nothing is
    // fetched from elsewhere.
    void builtManualIsWellFormedAndSelfContained_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("language");
        QTest::newRow("Russian") << kBuiltManual << "ru";
        QTest::newRow("English") << kBuiltEnglishManual << "en";
    }

    void builtManualIsWellFormedAndSelfContained()
    {
        QFETCH(QString, page);
        QFETCH(QString, language);
        QFile file(page);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QSet<QString> ids;
        QStringList fragments;
        QStringList files;
        QString pageLanguage;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QXmlStreamAttributes attributes = xml.attributes();
            if (xml.name() == QLatin1String("html"))
                pageLanguage = attributes.value("lang").toString();
            if (attributes.hasAttribute("id"))
                ids.insert(attributes.value("id").toString());
            for (const char* name : {"href", "src"}) {
                const QString reference = attributes.value(name).toString();
                if (reference.startsWith('#'))
                    fragments << reference.mid(1);
                else if (!reference.isEmpty())
                    files << reference;
            }
        }
        QVERIFY2(!xml.hasError(),
                 qPrintable(QString("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString())));
        QCOMPARE(pageLanguage, language);
        QVERIFY(!fragments.isEmpty());
        for (const QString& fragment : fragments)
            QVERIFY2(ids.contains(fragment), qPrintable("no section #" + fragment));
        QVERIFY(files.contains("screenshot.png"));
        const QDir manualDir = QFileInfo(kBuiltManual).dir();
        for (const QString& reference : files) {
            QVERIFY2(QUrl(reference).isRelative(),
                     qPrintable("not beside the manual: " + reference));
            QVERIFY2(QFileInfo(manualDir.filePath(reference)).isFile(),
                     qPrintable("missing: " + reference));
        }
    }

    // The English page is the Russian one translated: the same sections
    // under the same anchors, in the same order, so a link into one finds
    // its place in the other.
    void bothPagesHaveTheSameAnchors()
    {
        const auto anchors = [](const QString& page) {
            QFile file(page);
            QStringList ids;
            if (!file.open(QIODevice::ReadOnly))
                return ids;
            QXmlStreamReader xml(&file);
            while (!xml.atEnd())
                if (xml.readNext() == QXmlStreamReader::StartElement &&
                    xml.attributes().hasAttribute("id"))
                    ids << xml.attributes().value("id").toString();
            return ids;
        };
        const QStringList russian = anchors(kBuiltManual);
        QVERIFY(russian.size() > 20);
        QCOMPARE(anchors(kBuiltEnglishManual), russian);
    }

    // The English page quotes the figures the Russian one does (which the
    // manual's own tests check against the programs), section by section:
    // the numbers of each section's text and attributes, a decimal comma read
    // as a point, in order of value.
    void englishPageQuotesTheRussianFigures()
    {
        const auto figures = [](const QString& page) {
            QMap<QString, QStringList> bySection;
            QFile file(page);
            if (!file.open(QIODevice::ReadOnly))
                return bySection;
            QXmlStreamReader xml(&file);
            QString section;
            QString text;
            const auto flush = [&] {
                static const QRegularExpression decimalComma(QStringLiteral("(\\d),(\\d)"));
                static const QRegularExpression number(QStringLiteral("\\d+(?:\\.\\d+)?"));
                text.replace(decimalComma, QStringLiteral("\\1.\\2"));
                for (const auto& match : number.globalMatch(text))
                    bySection[section] << match.captured();
                text.clear();
            };
            while (!xml.atEnd()) {
                const auto token = xml.readNext();
                if (token == QXmlStreamReader::StartElement) {
                    if (xml.name() == QLatin1String("section")) {
                        flush();
                        section = xml.attributes().value("id").toString();
                    }
                    for (const QXmlStreamAttribute& attribute : xml.attributes())
                        if (attribute.name() == QLatin1String("alt"))
                            text +=
                                QLatin1Char(' ') + attribute.value().toString() + QLatin1Char(' ');
                } else if (token == QXmlStreamReader::Characters) {
                    text += xml.text();
                }
            }
            flush();
            for (QStringList& list : bySection)
                std::sort(list.begin(), list.end());
            return bySection;
        };
        const auto russian = figures(kBuiltManual);
        const auto english = figures(kBuiltEnglishManual);
        QVERIFY(russian.size() > 10);
        QCOMPARE(english.keys(), russian.keys());
        for (const QString& section : russian.keys())
            QVERIFY2(english[section] == russian[section],
                     qPrintable(section + ": Russian " + russian[section].join(' ') + "\nEnglish " +
                                english[section].join(' ')));
    }
};

DIALOG_SUITE_MAIN(HelpTest)
#include "HelpTest.moc"
