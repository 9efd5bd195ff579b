#pragma once

#include <QTemporaryDir>

#include <string>

namespace spacehound {

class CompressModel;

// The compress page's share of the screenshot tour: three photos made in a folder of the tour's own (it
// never copies or compresses the person's files), queued; one is copied, one taken away before its copy
// so that it fails, and the largest is copied again before each picture of the page, so the page shows a
// done, a failed and a running copy. Main thread; the folder goes away with the object.
class TourMedia {
public:
    explicit TourMedia(CompressModel& compress);

    // Makes the photos and queues them, then copies one and fails another once they are queued.
    void prepare();
    // True until the copy is done, the failure shown and the large photo estimated.
    [[nodiscard]] bool isPreparing() const;
    // Copies the large photo (again) unless its copy is still running; it takes some seconds.
    void startRunning();
    // True while the large photo is being copied.
    [[nodiscard]] bool isRunning() const;

private:
    [[nodiscard]] std::string path(const char* name) const;

    CompressModel& m_compress;
    QTemporaryDir m_folder;
};

} // namespace spacehound
