/*
 * Turns an ad revenue report into one JSON line and appends it to a file shared by the whole
 * process, re-reading the size bound from the analytics settings for each report.
 */
#include "sdk/analytics/Attribution.h"
#include "sdk/analytics/Analytics.h"

#include "engine/core/DateTime.h"
#include "engine/io/JsonMap.h"

namespace sdk {

const char* ToString(MediationNetwork m) { return m == MediationNetwork::GoogleAdMob ? "GoogleAdMob" : "Custom"; }

JsonLinesFile& Attribution::Revenue() {
    static JsonLinesFile file("ad_revenue.jsonl");
    return file;
}

void Attribution::ReportAdRevenue(const AdRevenue& report) {
    // Set before the append, since Append compares the file size with this bound.
    Revenue().SetMaxBytes(Analytics::Settings().maxFileBytes);
    nlohmann::ordered_json line;
    line["time"] = engine::DateTime::UtcNow().ToString("o");
    line["network"] = report.network;
    line["mediationNetwork"] = ToString(report.mediationNetwork);
    line["currency"] = report.currency;
    line["revenue"] = report.revenue;
    // Created up front so that an empty map still gives "extra":{} in the line.
    line["extra"] = nlohmann::ordered_json::object();
    for (const auto& [k, v] : report.extra) line["extra"][k] = v;
    Revenue().Append(engine::DumpJson(line));
}

} // namespace sdk
