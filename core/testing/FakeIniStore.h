/*
 * Holds settings in memory behind the store interface, so a test can seed values, refuse writes
 * and count them. Reads, writes and deletions reach a section through one lookup that creates it
 * when absent, and then compare key names. The factory hands out the same store whatever path is
 * opened and notes the paths.
 */
#pragma once
// An in-memory settings store that behaves like the file: sections and keys keep their order,
// and their names compare without regard to ASCII case.

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/settings/IniStore.h"

namespace mk::testing {

class FakeIniStore : public IIniStore {
public:
    bool fileExists() override { return exists; }
    std::optional<std::string> readString(const std::string& section,
                                          const std::string& key) override {
        // The lookup creates a missing section, so even a read can add an empty one to data.
        for (const auto& [k, v] : entries(section)) {
            if (sameName(k, key)) {
                return v;
            }
        }
        return std::nullopt;
    }
    bool writeString(const std::string& section, const std::string& key,
                     const std::string& value) override {
        // Counted before the failure check, so refused writes are included.
        ++writes;
        if (failWrites) {
            return false;
        }
        exists = true;
        auto& list = entries(section);
        for (auto& [k, v] : list) {
            if (sameName(k, key)) {
                // Only the value changes; the key keeps its place and the spelling it was first
                // given.
                v = value;
                return true;
            }
        }
        list.emplace_back(key, value);
        return true;
    }
    bool deleteKey(const std::string& section, const std::string& key) override {
        if (failWrites) {
            return false;
        }
        // A key that is not there is no failure: nothing is erased and the answer is still true.
        std::erase_if(entries(section), [&](const auto& e) { return sameName(e.first, key); });
        return true;
    }
    bool sectionHasKey(const std::string& section, const std::string& key) override {
        return readString(section, key).has_value();
    }
    std::string path() override { return filePath; }

    // Seeds a value without counting a write or obeying failWrites. It appends without searching,
    // so after two calls for one key readString still returns the first value.
    void set(const std::string& section, const std::string& key, const std::string& value) {
        exists = true;
        entries(section).emplace_back(key, value);
    }

    bool exists = false;
    bool failWrites = false;
    int writes = 0;
    std::string filePath = "C:\\Users\\user\\Documents\\Tessolbu\\KadriloData\\Config.ini";
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> data;

private:
    static bool sameName(const std::string& a, const std::string& b) {
        // Shifts only A to Z, by 32 ('A' is 65, 'a' is 97); other bytes, such as those of kana,
        // must match exactly.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        // The sizes are compared first because this form of std::equal would read past the end of
        // a shorter b.
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(),
                          [&](char x, char y) { return lower(x) == lower(y); });
    }
    // The first section of that name in any case; a new one under the name given.
    std::vector<std::pair<std::string, std::string>>& entries(const std::string& section) {
        for (auto& [name, list] : data) {
            if (sameName(name, section)) {
                return list;
            }
        }
        return data[section];
    }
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
