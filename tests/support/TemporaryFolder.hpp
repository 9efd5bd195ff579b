#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace spacehound::test {

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it when the object goes away, even
// where a test made parts of it unreadable.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // The folder's resolved path.
    [[nodiscard]] const std::string& path() const { return m_path; }
    // path() + "/" + relative
    [[nodiscard]] std::string operator/(std::string_view relative) const;

private:
    std::string m_path;
};

// Points HOME, XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME and SPACEHOUND_DATA_DIR into a temporary
// folder for the life of the object and puts the previous values back afterwards. The home folder is
// `home()`, with ".local/share" and ".config" made.
class TemporaryHome {
public:
    TemporaryHome();
    ~TemporaryHome();
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    [[nodiscard]] const std::string& home() const { return m_home; }
    [[nodiscard]] std::string dataDirectory() const { return m_home + "/.local/share/Spacehound"; }
    [[nodiscard]] const TemporaryFolder& root() const { return m_root; }

private:
    TemporaryFolder m_root;
    std::string m_home;
    struct Saved {
        std::string name;
        bool wasSet;
        std::string value;
    };
    std::vector<Saved> m_saved;
};

// Small file helpers that fail the test (ASSERT-style, via ADD_FAILURE and an exception) when the
// system call fails.
void makeFolder(const std::string& path); // mkdir -p
void writeFile(const std::string& path, std::string_view contents);
// A file of `bytes` zeros whose blocks are allocated, so a scan counts its size; its folders are made.
void writeAllocatedFile(const std::string& path, std::uint64_t bytes);
[[nodiscard]] std::string readFile(const std::string& path);
void makeSymlink(const std::string& target, const std::string& linkPath);
void makeHardLink(const std::string& existing, const std::string& linkPath);
void removeTree(const std::string& path); // rm -rf, making folders writable first
// Sets the modification time of `path`, and of everything below a folder, `days` into the past.
void backdate(const std::string& path, double days);

} // namespace spacehound::test
