#pragma once
// A fresh folder under the system's temporary folder for one test, removed afterwards.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace mk::testing {

class ScratchFolder {
public:
    ScratchFolder() {
        std::random_device random;
        dir_ = std::filesystem::temp_directory_path() /
               ("mirokane-test-" + std::to_string(random()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(dir_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    // A file name inside the folder, as UTF-8.
    std::string file(const std::string& name) const { return utf8(dir_ / name); }

    static std::string utf8(const std::filesystem::path& p) {
        const std::u8string s = p.u8string();
        return std::string(s.begin(), s.end());
    }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    // A symbolic link `name` to `target` (relative to the link's folder); false where the
    // system makes none.
    bool link(const std::string& name, const std::string& target) const {
        std::error_code ec;
        std::filesystem::create_symlink(target, dir_ / name, ec);
        return !ec;
    }
    bool isLink(const std::string& name) const {
        std::error_code ec;
        return std::filesystem::is_symlink(std::filesystem::symlink_status(dir_ / name, ec));
    }
    std::string read(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path dir_;
};

}  // namespace mk::testing
