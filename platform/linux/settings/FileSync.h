#pragma once
// fsync for the settings store: the written temporary before its rename, the folder after.

#include "core/settings/IniFile.h"

namespace mk::lnx {

class FileSync : public IFileSync {
public:
    bool syncFile(const std::string& path) override;
    void syncFolder(const std::string& path) override;
};

}  // namespace mk::lnx
