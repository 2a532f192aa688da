#pragma once
// Stand-in for the install-attribution service: ad revenue reports are recorded as JSON
// lines in <data dir>/ad_revenue.jsonl (size-bounded like the analytics events):
//   {"time":"...","network":"admob","mediationNetwork":"GoogleAdMob","currency":"USD",
//    "revenue":0.0015,"extra":{}}
// Any thread.
#include "sdk/analytics/JsonLinesFile.h"

#include <map>
#include <string>

namespace sdk {

enum class MediationNetwork { GoogleAdMob = 0, Custom = 1 };
const char* ToString(MediationNetwork m);

struct AdRevenue {
    std::string network;
    MediationNetwork mediationNetwork = MediationNetwork::GoogleAdMob;
    std::string currency;
    double revenue = 0;
    std::map<std::string, std::string> extra;
};

class Attribution {
public:
    static void ReportAdRevenue(const AdRevenue& report);
    static JsonLinesFile& Revenue();
};

} // namespace sdk
