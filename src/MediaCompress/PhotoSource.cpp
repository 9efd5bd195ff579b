/*
 * Opens a photo through libvips from a descriptor, starting the library on first use, and pairs
 * its header and page count with the identity of the file that was opened.
 */
#include "MediaCompress/PhotoSource.hpp"

#include <fcntl.h>

#include <cerrno>
#include <mutex>

#include "MediaCompress/ExclusiveOutput.hpp"

namespace spacehound {

void startVips()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (VIPS_INIT("spacehound") == 0)
            vips_cache_set_max(0);
    });
}

std::optional<PhotoSource> openPhoto(const std::string& path, bool failOnDamage)
{
    startVips();
    const UniqueFd fd = openRegularFile(path);
    // Taken from the descriptor, not the path, so it describes the very file libvips will read
    // even if the name is given to another file meanwhile.
    const std::optional<SourceIdentity> identity = fd ? SourceIdentity::ofOpen(fd.get()) : std::nullopt;
    if (!identity)
        return std::nullopt;
    try {
        // libvips takes its own duplicate of the descriptor.
        const vips::VSource source = vips::VSource::new_from_descriptor(fd.get());
        if (!vips_foreign_find_load_source(source.get_source())) {
            // libvips gathers messages in a buffer shared by the process; left there, this one
            // would turn up in a later failure's text.
            vips_error_clear();
            return std::nullopt;
        }
        vips::VOption* options = vips::VImage::option();
        if (failOnDamage)
            options->set("fail_on", VIPS_FAIL_ON_TRUNCATED);
        PhotoSource photo { vips::VImage::new_from_source(source, "", options), 1, *identity };
        photo.pageCount = vips_image_get_n_pages(photo.image.get_image());
        return photo;
    } catch (const vips::VError&) {
        vips_error_clear();
        return std::nullopt;
    }
}

} // namespace spacehound
