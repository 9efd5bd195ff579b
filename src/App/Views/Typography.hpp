#pragma once

#include <QObject>
#include <QString>

namespace spacehound {

// The text styles as QML sees them: the singleton "Typography", pixel sizes per style and the families
// the views draw with, and the sizes of a page's layout. Constant for the run; created in main() (or a
// test's setup), on the GUI thread.
class Typography : public QObject {
    Q_OBJECT
    Q_PROPERTY(int largeTitle MEMBER m_largeTitle CONSTANT)
    Q_PROPERTY(int title MEMBER m_title CONSTANT)
    Q_PROPERTY(int title2 MEMBER m_title2 CONSTANT)
    Q_PROPERTY(int title3 MEMBER m_title3 CONSTANT)
    Q_PROPERTY(int headline MEMBER m_headline CONSTANT) // drawn semibold
    Q_PROPERTY(int body MEMBER m_body CONSTANT)
    Q_PROPERTY(int callout MEMBER m_callout CONSTANT)
    Q_PROPERTY(int subheadline MEMBER m_subheadline CONSTANT)
    Q_PROPERTY(int footnote MEMBER m_footnote CONSTANT)
    Q_PROPERTY(int caption MEMBER m_caption CONSTANT)
    Q_PROPERTY(int caption2 MEMBER m_caption2 CONSTANT)
    // The program's own sizes beyond the text styles: a page's title, the title of an empty or drop state,
    // a detail pane's name (the applications page's), and the big byte figures (the completion's, the
    // inspector's, the tray bar's and the review's total).
    Q_PROPERTY(int pageTitle MEMBER m_pageTitle CONSTANT)
    Q_PROPERTY(int detailTitle MEMBER m_detailTitle CONSTANT)
    Q_PROPERTY(int stateTitle MEMBER m_stateTitle CONSTANT)
    Q_PROPERTY(int figureLarge MEMBER m_figureLarge CONSTANT)
    Q_PROPERTY(int figure MEMBER m_figure CONSTANT)
    Q_PROPERTY(int figureSmall MEMBER m_figureSmall CONSTANT)
    // The reclaimable figure in the middle of the overview's ring.
    Q_PROPERTY(int ringFigure MEMBER m_ringFigure CONSTANT)
    // The tray panel's free space, the welcome's title and the onboarding access page's symbol.
    Q_PROPERTY(int panelFigure MEMBER m_panelFigure CONSTANT)
    Q_PROPERTY(int welcomeTitle MEMBER m_welcomeTitle CONSTANT)
    Q_PROPERTY(int heroSymbol MEMBER m_heroSymbol CONSTANT)
    // A page that scrolls as one column (ScrollPage, and the history, duplicates and suggestions lists):
    // the column's padding on every side, and the greatest width of the column with that padding included.
    Q_PROPERTY(int pageMargin MEMBER m_pageMargin CONSTANT)
    Q_PROPERTY(int pageWidth MEMBER m_pageWidth CONSTANT)
    // The text family (Inter when it could be loaded, else the desktop's sans-serif).
    Q_PROPERTY(QString family READ family CONSTANT)
    // Inter with tabular digits, for figures that must not jiggle as they count ("monospaced digits").
    Q_PROPERTY(QString tabularFamily READ tabularFamily CONSTANT)

public:
    Typography(QString family, QString tabularFamily, QObject* parent = nullptr);

    [[nodiscard]] QString family() const { return m_family; }
    [[nodiscard]] QString tabularFamily() const { return m_tabularFamily; }

private:
    int m_largeTitle = 26;
    int m_title = 22;
    int m_title2 = 17;
    int m_title3 = 15;
    int m_headline = 13;
    int m_body = 13;
    int m_callout = 12;
    int m_subheadline = 11;
    int m_footnote = 10;
    int m_caption = 10;
    int m_caption2 = 10;
    int m_pageTitle = 28;
    int m_detailTitle = 24;
    int m_stateTitle = 20;
    int m_figureLarge = 44;
    int m_figure = 30;
    int m_figureSmall = 20;
    int m_ringFigure = 36;
    int m_panelFigure = 18;
    int m_welcomeTitle = 32;
    int m_heroSymbol = 54;
    int m_pageMargin = 28;
    int m_pageWidth = 1100;
    QString m_family;
    QString m_tabularFamily;
};

} // namespace spacehound
