// The System event log's resume records and the log-on sessions, through WMI.

#include <windows.h>
#include <wbemidl.h>

#include <functional>

#include "platform/win32/clock/ClockServices.h"
#include "platform/win32/clock/WorkStartSources.h"
#include "platform/win32/common/Handles.h"
#include "platform/win32/common/Unicode.h"

namespace mk::win {

namespace {

class Bstr {
public:
    explicit Bstr(const std::string& text) : b_(SysAllocString(widen(text).c_str())) {}
    ~Bstr() { SysFreeString(b_); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    BSTR get() const { return b_; }

private:
    BSTR b_;
};

class Variant {
public:
    Variant() { VariantInit(&v_); }
    ~Variant() { VariantClear(&v_); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    VARIANT* put() {
        VariantClear(&v_);
        return &v_;
    }
    const VARIANT& get() const { return v_; }
    bool isNull() const { return v_.vt == VT_NULL || v_.vt == VT_EMPTY; }

    std::optional<std::int64_t> asInteger() {
        Variant converted;
        if (isNull() || FAILED(VariantChangeType(converted.put(), &v_, 0, VT_I8))) {
            return std::nullopt;
        }
        return converted.get().llVal;
    }
    std::optional<std::string> asText() {
        if (isNull()) {
            return std::nullopt;
        }
        if (v_.vt == VT_BSTR) {
            return narrow(v_.bstrVal != nullptr ? v_.bstrVal : L"");
        }
        Variant converted;
        if (FAILED(VariantChangeType(converted.put(), &v_, 0, VT_BSTR))) {
            return std::nullopt;
        }
        return converted.asText();
    }

private:
    VARIANT v_;
};

// WMI's own codes (0x8004xxxx) are described by its message table, the rest by the system's.
SourceError wmiError(HRESULT hr) {
    const UniqueModule wmiutils(
        HRESULT_FACILITY(hr) == FACILITY_ITF
            ? LoadLibraryExW(L"wmiutils.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE)
            : nullptr);
    return {errorText(static_cast<DWORD>(hr), wmiutils.get())};
}

// Both the services and the enumerator are proxies that need the caller's identity for the
// event-log provider.
void allowImpersonation(IUnknown* proxy) {
    CoSetProxyBlanket(proxy, RPC_C_AUTHN_DEFAULT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                      RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE);
}

using ObjectVisitor = std::function<std::optional<SourceError>(IWbemClassObject&, bool& more)>;

// Runs a WQL query on root\cimv2 of this computer and hands each object to visit, one at a time,
// until it asks to stop. An error of the enumerator's Next ends the loop like the end of data.
std::optional<SourceError> runQueryOnce(const std::string& wql, long flags,
                                        const ObjectVisitor& visit) {
    ComPtr<IWbemLocator> locator;
    HRESULT hr = CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IWbemLocator, locator.putVoid());
    if (FAILED(hr)) {
        return wmiError(hr);
    }
    ComPtr<IWbemServices> services;
    const Bstr ns("root\\cimv2");
    hr = locator->ConnectServer(ns.get(), nullptr, nullptr, nullptr, 0, nullptr, nullptr,
                                services.put());
    if (FAILED(hr)) {
        return wmiError(hr);
    }
    allowImpersonation(services.get());

    ComPtr<IEnumWbemClassObject> objects;
    const Bstr language("WQL");
    const Bstr query(wql);
    hr = services->ExecQuery(language.get(), query.get(), flags, nullptr, objects.put());
    if (FAILED(hr)) {
        return wmiError(hr);
    }
    allowImpersonation(objects.get());

    for (;;) {
        ComPtr<IWbemClassObject> object;
        ULONG returned = 0;
        if (objects->Next(static_cast<long>(WBEM_INFINITE), 1, object.put(), &returned) != S_OK ||
            returned != 1) {
            return std::nullopt;
        }
        bool more = true;
        if (auto error = visit(*object.get(), more)) {
            return error;
        }
        if (!more) {
            return std::nullopt;
        }
    }
}

// The queries run once, at the determination: COM is asked to unload the libraries that WMI's
// objects no longer hold, instead of keeping them for the rest of the run (those that refuse to
// be unloaded stay: Wine's wbemprox does, with its Direct3D and printing imports).
std::optional<SourceError> runQuery(const std::string& wql, long flags,
                                    const ObjectVisitor& visit) {
    auto result = runQueryOnce(wql, flags, visit);
    CoFreeUnusedLibrariesEx(0, 0);
    return result;
}

std::optional<SourceError> readProperty(IWbemClassObject& object, const wchar_t* name,
                                        Variant& value) {
    const HRESULT hr = object.Get(name, 0, value.put(), nullptr, nullptr);
    return FAILED(hr) ? std::optional<SourceError>(wmiError(hr)) : std::nullopt;
}

class WmiEventLogQuery : public IEventLogQuery {
public:
    std::optional<SourceError> query(
        const std::string& wql, const std::function<bool(const ResumeRecord&)>& visit) override {
        return runQuery(
            wql, WBEM_FLAG_RETURN_IMMEDIATELY | WBEM_FLAG_FORWARD_ONLY,
            [&](IWbemClassObject& object, bool& more) -> std::optional<SourceError> {
                Variant code, source, time;
                for (auto [name, value] :
                     {std::pair{L"EventCode", &code}, std::pair{L"SourceName", &source},
                      std::pair{L"TimeGenerated", &time}}) {
                    if (auto error = readProperty(object, name, *value)) {
                        return error;
                    }
                }
                more = visit(ResumeRecord{code.asInteger(), source.asText(), time.asText()});
                return std::nullopt;
            });
    }
};

class WmiLogonSessionQuery : public ILogonSessionQuery {
public:
    std::optional<SourceError> query(
        const std::string& wql, const std::function<bool(const std::string&)>& visit) override {
        return runQuery(wql, WBEM_FLAG_RETURN_IMMEDIATELY,
                        [&](IWbemClassObject& object, bool& more) -> std::optional<SourceError> {
                            Variant start;
                            if (auto error = readProperty(object, L"StartTime", start)) {
                                return error;
                            }
                            more = visit(start.asText().value_or(""));
                            return std::nullopt;
                        });
    }
};

}  // namespace

void loadWmi() {
    ComPtr<IWbemLocator> locator;
    if (SUCCEEDED(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IWbemLocator, locator.putVoid()))) {
        ComPtr<IWbemServices> services;
        const Bstr ns("root\\cimv2");
        locator->ConnectServer(ns.get(), nullptr, nullptr, nullptr, 0, nullptr, nullptr,
                               services.put());
    }
}

std::unique_ptr<IEventLogQuery> makeEventLogQuery() {
    return std::make_unique<WmiEventLogQuery>();
}

std::unique_ptr<ILogonSessionQuery> makeLogonSessionQuery() {
    return std::make_unique<WmiLogonSessionQuery>();
}

}  // namespace mk::win
