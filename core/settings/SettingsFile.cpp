/*
 * Builds the settings paths and the write error message by joining text, without touching the
 * disk; configFilePath relies on the trailing delimiter that dataFolderPath adds.
 */
#include "core/settings/SettingsFile.h"

namespace mk {

std::string dataFolderPath(const std::string& documentsFolder, char delim) {
    return documentsFolder + delim + "Tessolbu" + delim + "KadriloData" + delim;
}

std::string configFilePath(const std::string& dataFolder) {
    return dataFolder + "Config.ini";
}

std::string settingsWriteErrorText(const std::string& path) {
    return "設定ファイル「" + path + "」に書き込めませんでした。";
}

}  // namespace mk
