/*
 * Turns signals of the scan and the window into timed lines in a file. The scan's signals mark a
 * tree as published, and the window's then carry that mark through synchronising to the swapped
 * frame, where it is cleared. The mark is atomic because the two sides may run on different
 * threads.
 */
#include "Milestones.hpp"

#include <QQuickWindow>

#include <fcntl.h>

#include <chrono>
#include <cstdio>

#include "App/Models/ScanModel.hpp"

namespace spacehound {

std::unique_ptr<Milestones> Milestones::fromEnvironment(QQuickWindow& window, ScanModel& scan)
{
    const QByteArray path = qgetenv(variable);
    if (path.isEmpty())
        return nullptr;
    // Appending keeps lines already in the file, so several runs can share it.
    UniqueFd file(::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
    if (!file) {
        qWarning("Cannot open the milestones file %s", path.constData());
        return nullptr;
    }
    return std::unique_ptr<Milestones>(new Milestones(std::move(file), window, scan));
}

Milestones::Milestones(UniqueFd file, QQuickWindow& window, ScanModel& scan)
    : m_file(std::move(file))
{
    connect(&scan, &ScanModel::phaseChanged, this, [this, &scan] {
        if (scan.phaseKind() == ScanModel::PhaseKind::scanning)
            note("scan-started");
    });
    connect(&scan, &ScanModel::treeChanged, this, [this] {
        // The line is written before the mark is set, so "tree-frame" cannot come ahead of its
        // "tree-published".
        note("tree-published");
        m_treeFrame = TreeFrame::published;
    });
    // A frame shows the tree only when its scene was synchronised after the tree was published (the main
    // thread waits during that step), so a frame already under way when it was published does not count.
    connect(
        &window, &QQuickWindow::beforeSynchronizing, this,
        [this] {
            // A failed exchange overwrites this expected value, so it is made anew for each frame.
            TreeFrame published = TreeFrame::published;
            m_treeFrame.compare_exchange_strong(published, TreeFrame::synchronising);
        },
        Qt::DirectConnection);
    // The direct connection takes the time on the thread that swapped the frame; a queued one
    // would add the main loop's delay.
    connect(
        &window, &QQuickWindow::frameSwapped, this,
        [this] {
            if (!m_firstFrameNoted.exchange(true))
                note("first-frame");
            // If another tree was published after synchronising, the mark is back at published,
            // the exchange fails and a later frame is noted instead.
            TreeFrame synchronising = TreeFrame::synchronising;
            if (m_treeFrame.compare_exchange_strong(synchronising, TreeFrame::none))
                note("tree-frame");
        },
        Qt::DirectConnection);
}

void Milestones::note(const char* name) const
{
    const double seconds
        = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    char line[96];
    // The length returned is that of the whole line even if it was cut, so names must be short
    // enough to fit the buffer.
    const int length = std::snprintf(line, sizeof line, "%s %.6f\n", name, seconds);
    if (length > 0)
        (void)writeAll(m_file.get(), std::string_view(line, static_cast<std::size_t>(length)));
}

} // namespace spacehound
