// The component tests' fixture: a temporary folder of folders whose names are not plain ASCII, for the
// file icons. The singleton "IconFolders" of "SpacehoundTest".
#include <QByteArray>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

#include <memory>

#include "ViewTestSupport.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound {

namespace {

class IconFolders : public QObject {
    Q_OBJECT
    // A plain folder and a file beside it, to compare the icons with.
    Q_PROPERTY(QByteArray plainFolder READ plainFolder CONSTANT)
    Q_PROPERTY(QByteArray file READ file CONSTANT)
    // Folders named in bytes that are not UTF-8, in Arabic, in Hebrew, with an emoji, and with a "%".
    Q_PROPERTY(QVariantList oddFolders READ oddFolders CONSTANT)

public:
    IconFolders()
    {
        test::makeFolder(m_root / "plain");
        test::writeFile(m_root / "report.pdf", "%PDF-1.4");
        for (const char* name : { "caf\xe9 \xff", "\u0645\u0633\u062A\u0646\u062F\u0627\u062A",
                 "\u05DE\u05E1\u05DE\u05DB\u05D9\u05DD", "\U0001F4C1 Photos", "100% done" }) {
            test::makeFolder(m_root / name);
            m_oddFolders.append(QByteArray::fromStdString(m_root / name));
        }
    }

    [[nodiscard]] QByteArray plainFolder() const { return QByteArray::fromStdString(m_root / "plain"); }
    [[nodiscard]] QByteArray file() const { return QByteArray::fromStdString(m_root / "report.pdf"); }
    [[nodiscard]] QVariantList oddFolders() const { return m_oddFolders; }

private:
    test::TemporaryFolder m_root;
    QVariantList m_oddFolders;
};

} // namespace

void setUpViewTest(QQmlEngine&)
{
    static std::unique_ptr<IconFolders> folders;
    if (!folders) {
        folders = std::make_unique<IconFolders>();
        qmlRegisterSingletonInstance("SpacehoundTest", 1, 0, "IconFolders", folders.get());
    }
}

} // namespace spacehound

#include "IconFolders.moc"
