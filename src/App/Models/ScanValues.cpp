/*
 * Copies an optional volume or target into a gadget for QML, where an absent value becomes empty
 * text.
 */
#include "ScanValues.hpp"

#include "App/Models/ModelText.hpp"

namespace spacehound {

VolumeDetails::VolumeDetails(const std::optional<VolumeInfo>& volume)
    : info(volume)
    , name(volume ? QString::fromStdString(volume->name) : QString())
{
}

QString VolumeDetails::mountPath() const
{
    return info ? ModelText::display(info->mountPath) : QString();
}

ScanTargetDetails::ScanTargetDetails(const std::optional<ScanTarget>& target)
{
    if (!target)
        return;
    // Indexed by the enum's number, so the order must match ScanTarget::Kind: folder is 2 and
    // gives "folder".
    static constexpr const char* kinds[] = { "home", "wholeMac", "folder" };
    kind = QString::fromLatin1(kinds[static_cast<int>(target->kind)]);
    path = ModelText::display(target->path);
}

} // namespace spacehound
