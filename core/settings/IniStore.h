#pragma once
// The settings file as a store of texts under sections and keys. Every call is one complete
// access to the file: nothing is cached between calls.

#include <optional>
#include <string>

namespace mk {

class IIniStore {
public:
    virtual ~IIniStore() = default;
    virtual bool fileExists() = 0;
    virtual std::optional<std::string> readString(const std::string& section,
                                                  const std::string& key) = 0;
    // False when the system refused the write; the file then keeps its old content.
    virtual bool writeString(const std::string& section, const std::string& key,
                             const std::string& value) = 0;
    virtual bool deleteKey(const std::string& section, const std::string& key) = 0;
    virtual bool sectionHasKey(const std::string& section, const std::string& key) = 0;
    // The file's full path, for messages.
    virtual std::string path() = 0;
};

// Makes the settings store for a file path (the path is known only once the data folder is).
// Stores live as long as the factory.
class IIniStoreFactory {
public:
    virtual ~IIniStoreFactory() = default;
    virtual IIniStore& open(const std::string& path) = 0;
};

}  // namespace mk
