#pragma once

#include <string>
#include <variant>

#include "SafetyGuard/DenialReason.hpp"
#include "SpacehoundCore/JSON.hpp"

namespace spacehound {

// Why a requested item was not moved to the Trash; also the failure of one request's last check.
struct SkipReason {
    struct Denied {
        DenialReason
            reason; // no default member initialiser: the variant needs Denied default-constructible here
        friend bool operator==(const Denied&, const Denied&) = default;
    };
    struct Missing {
        friend bool operator==(const Missing&, const Missing&) = default;
    };
    struct ChangedSinceScan {
        friend bool operator==(const ChangedSinceScan&, const ChangedSinceScan&) = default;
    };
    struct InUse {
        std::string process;
        friend bool operator==(const InUse&, const InUse&) = default;
    };
    struct TrashFailed {
        std::string message; // the system's description of the failure
        friend bool operator==(const TrashFailed&, const TrashFailed&) = default;
    };
    // The copy of the same content that was to stay is gone or changed, so this copy stays as well.
    struct KeptCopyChanged {
        friend bool operator==(const KeptCopyChanged&, const KeptCopyChanged&) = default;
    };

    std::variant<Denied, Missing, ChangedSinceScan, InUse, TrashFailed, KeptCopyChanged> value;

    [[nodiscard]] static SkipReason denied(DenialReason reason) { return { Denied { reason } }; }
    [[nodiscard]] static SkipReason missing() { return { Missing {} }; }
    [[nodiscard]] static SkipReason changedSinceScan() { return { ChangedSinceScan {} }; }
    [[nodiscard]] static SkipReason inUse(std::string process) { return { InUse { std::move(process) } }; }
    [[nodiscard]] static SkipReason trashFailed(std::string message)
    {
        return { TrashFailed { std::move(message) } };
    }
    [[nodiscard]] static SkipReason keptCopyChanged() { return { KeptCopyChanged {} }; }

    // The sentence people see.
    [[nodiscard]] std::string summary() const;

    friend bool operator==(const SkipReason&, const SkipReason&) = default;
};

// JSON form: an object with exactly one key, the case name, holding the payload as an object:
// {"denied":{"_0":"keychain"}}, {"missing":{}}, {"changedSinceScan":{}}, {"inUse":{"process":"…"}},
// {"trashFailed":{"message":"…"}}, {"keptCopyChanged":{}}. Reading counts only the six case names among the
// keys.
void to_json(JSON& json, const SkipReason& reason);
void from_json(const JSON& json, SkipReason& reason);

} // namespace spacehound
