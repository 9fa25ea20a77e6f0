#pragma once
// An in-memory settings store that behaves like the file: sections and keys keep their order.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/app/Platform.h"

namespace mk::testing {

class FakeIniStore : public IIniStore {
public:
    bool fileExists() override { return exists; }
    std::optional<std::string> readString(const std::string& section,
                                          const std::string& key) override {
        for (const auto& [k, v] : data[section]) {
            if (k == key) {
                return v;
            }
        }
        return std::nullopt;
    }
    bool writeString(const std::string& section, const std::string& key,
                     const std::string& value) override {
        ++writes;
        if (failWrites) {
            return false;
        }
        exists = true;
        for (auto& [k, v] : data[section]) {
            if (k == key) {
                v = value;
                return true;
            }
        }
        data[section].emplace_back(key, value);
        return true;
    }
    bool deleteKey(const std::string& section, const std::string& key) override {
        if (failWrites) {
            return false;
        }
        auto& entries = data[section];
        std::erase_if(entries, [&](const auto& e) { return e.first == key; });
        return true;
    }
    bool sectionHasKey(const std::string& section, const std::string& key) override {
        return readString(section, key).has_value();
    }
    std::string path() override { return filePath; }

    void set(const std::string& section, const std::string& key, const std::string& value) {
        exists = true;
        data[section].emplace_back(key, value);
    }

    bool exists = false;
    bool failWrites = false;
    int writes = 0;
    std::string filePath = "C:\\Users\\user\\Documents\\Tessolbu\\KadriloData\\Config.ini";
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> data;
};

class FakeIniStoreFactory : public IIniStoreFactory {
public:
    IIniStore& open(const std::string& path) override {
        opened.push_back(path);
        return store;
    }
    FakeIniStore store;
    std::vector<std::string> opened;
};

}  // namespace mk::testing
