#pragma once

#include <QObject>

#include <atomic>
#include <memory>

#include "SpacehoundCore/UniqueFd.hpp"

class QQuickWindow;

namespace spacehound {

class ScanModel;

// Notes the moments a person waits for, for `spacehound-bench app`: the main window's first frame, each
// scan's start and the publication of its tree, and the first frame drawn after that tree was published.
// Each is one line "NAME SECONDS", SECONDS on the monotonic clock that every process shares, appended to
// the file that SPACEHOUND_MILESTONES names; without that variable nothing is made. Made by the delegate,
// on the main thread; frames may be drawn on a render thread, so the frame marks are taken there.
class Milestones : public QObject {
    Q_OBJECT

public:
    static constexpr const char* variable = "SPACEHOUND_MILESTONES";

    // Nothing when the variable is unset or its file cannot be opened.
    [[nodiscard]] static std::unique_ptr<Milestones> fromEnvironment(QQuickWindow& window, ScanModel& scan);

private:
    // Where a published tree stands on its way to the screen.
    enum class TreeFrame { none, published, synchronising };

    Milestones(UniqueFd file, QQuickWindow& window, ScanModel& scan);
    // One write per line, so lines from two threads never mix.
    void note(const char* name) const;

    UniqueFd m_file;
    std::atomic<bool> m_firstFrameNoted = false;
    std::atomic<TreeFrame> m_treeFrame = TreeFrame::none;
};

} // namespace spacehound
