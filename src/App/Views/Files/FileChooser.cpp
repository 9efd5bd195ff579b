#include "FileChooser.hpp"

#include <QDir>
#include <QFileDialog>
#include <QPalette>

#include "App/Views/QmlSingleton.hpp"
#include "App/Views/ViewPalette.hpp"

namespace spacehound {

namespace {

// A translucent label colour as it shows over `background`: widgets draw text opaque.
QColor over(const QColor& colour, const QColor& background)
{
    const double alpha = colour.alphaF();
    const auto mix = [alpha](double top, double bottom) { return top * alpha + bottom * (1 - alpha); };
    return QColor::fromRgbF(static_cast<float>(mix(colour.redF(), background.redF())),
        static_cast<float>(mix(colour.greenF(), background.greenF())),
        static_cast<float>(mix(colour.blueF(), background.blueF())));
}

// Qt's chooser in the program's colours: its lists on the card colour, the selected row in the prominent
// blue under white text in every state of the window, disabled text in the tertiary label colour.
QPalette chooserPalette(const ViewPalette& colours)
{
    const QColor window = colours.windowBackground();
    const QColor base = colours.cardBackground();
    const QColor text = over(colours.primaryText(), base);
    const QColor stroke = colours.cardStroke();
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, over(colours.primaryText(), window));
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, base);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, text);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, over(colours.tertiaryText(), base));
    palette.setColor(QPalette::Highlight, colours.prominent());
    palette.setColor(QPalette::HighlightedText, colours.onAccent());
    palette.setColor(QPalette::Link, colours.accent());
    palette.setColor(QPalette::Light, base);
    palette.setColor(QPalette::Midlight, stroke);
    palette.setColor(QPalette::Mid, stroke);
    palette.setColor(QPalette::Dark, over(colours.secondaryText(), base));
    palette.setColor(QPalette::Shadow, over(colours.tertiaryText(), base));
    const QColor disabled = over(colours.tertiaryText(), base);
    for (QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        palette.setColor(QPalette::Disabled, role, disabled);
    return palette;
}

} // namespace

FileChooser::FileChooser(QObject* parent)
    : QObject(parent)
{
}

FileChooser::~FileChooser()
{
    delete m_dialog;
}

void FileChooser::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    Q_EMIT modeChanged();
}

void FileChooser::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    Q_EMIT titleChanged();
}

void FileChooser::setAcceptLabel(const QString& label)
{
    if (label == m_acceptLabel)
        return;
    m_acceptLabel = label;
    Q_EMIT acceptLabelChanged();
}

void FileChooser::setNameFilters(const QStringList& filters)
{
    if (filters == m_nameFilters)
        return;
    m_nameFilters = filters;
    Q_EMIT nameFiltersChanged();
}

void FileChooser::setParentWindow(QWindow* window)
{
    if (window == m_parentWindow)
        return;
    m_parentWindow = window;
    Q_EMIT parentWindowChanged();
}

bool FileChooser::isOpen() const
{
    return m_dialog && m_dialog->isVisible();
}

void FileChooser::open()
{
    if (isOpen()) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    makeDialog();
    m_dialog->open();
    Q_EMIT isOpenChanged();
}

// A new dialog each time, so it starts at the home folder in the current appearance; it goes when closed.
void FileChooser::makeDialog()
{
    delete m_dialog;
    m_dialog = new QFileDialog(nullptr, m_title, QDir::homePath());
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog->setFileMode(m_mode == Mode::files ? QFileDialog::ExistingFiles : QFileDialog::Directory);
    m_dialog->setOption(QFileDialog::ShowDirsOnly, m_mode == Mode::folder);
    if (m_mode == Mode::files && !m_nameFilters.isEmpty())
        m_dialog->setNameFilters(m_nameFilters);
    if (!m_acceptLabel.isEmpty())
        m_dialog->setLabelText(QFileDialog::Accept, m_acceptLabel);
    if (const ViewPalette* colours = QmlSingleton<ViewPalette>::instance())
        m_dialog->setPalette(chooserPalette(*colours));
    m_dialog->setWindowModality(Qt::WindowModal);
    // The window exists from here on, so it can stand over the window that asked.
    m_dialog->winId();
    if (m_parentWindow)
        m_dialog->windowHandle()->setTransientParent(m_parentWindow);
    // Qt's own chooser says what was chosen by path only (its URL signal serves the desktop's choosers).
    connect(m_dialog, &QFileDialog::filesSelected, this, [this](const QStringList& paths) {
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        if (!urls.isEmpty())
            Q_EMIT chosen(urls);
    });
    connect(m_dialog, &QDialog::finished, this, &FileChooser::isOpenChanged);
}

} // namespace spacehound
