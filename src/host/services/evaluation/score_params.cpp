/*
 * Reads the scoring parameters of a configuration folder into one map per method name and hands
 * out a method's map by that name.
 */
#include "host/services/evaluation/score_params.h"

#include "host/services/config_files.h"
#include "platform/lattice/convert.h"
#include "platform/lattice/exception.h"
#include "platform/lattice/format.h"

namespace ledgerbridge::host {

ScoreParameters::ScoreParameters(TextView folder) {
    ReadConfigFolder(folder, [&](const CXmlElement& method) {
        // Elements with the same method name share one map, so their parameters are merged, and a
        // later value replaces an earlier one.
        TextMap<CString>& params = methods_[method.GetAttrValue(L"name")];
        for (const CXmlElement& param : method.GetChildElements()) {
            const CString name = param.GetAttrValue(L"name");
            const CString value = param.GetAttrValue(L"value");
            if (!CStringToolkit::ParseNumber(value)) {
                throw CCoreException(Format(
                    L"the scoring parameter {} in {} is \"{}\", which is not a number", name, folder, value));
            }
            params[name] = value;
        }
    });
}

// Null for an unknown method. The pointer leads into methods_, so it must not outlive this object.
const TextMap<CString>* ScoreParameters::GetParams(TextView scoreType) const {
    const auto found = methods_.find(scoreType);
    return found == methods_.end() ? nullptr : &found->second;
}

}  // namespace ledgerbridge::host
