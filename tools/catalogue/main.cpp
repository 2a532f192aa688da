// Writes the game's catalogue files: cars, paints, plates, rims, tyres, body kits, the
// player-level table, the AI cars, the daily rewards, the event ladder, the per-level
// easing of Mission races and the rival's speed bonuses. The tables below are the
// authored content; the numbering and the formulas are the catalogue's rules:
// ids 1..n in list order, names "Color n" ... "Spoiler n", "Level n", "Bot n", rim /
// tyre / body-kit bonus = powerBase + powerScale * (n - 1), four upgrade lines per car
// with maxLevel 3 and valueBase = base * scale / 100, car n owned when n <= numberCarDefault.
// Template names must be those the game's template table (scenes/TemplateNames.cpp) knows.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// --- authored tables ------------------------------------------------------------------

constexpr int kNumberCarDefault = 1;
// What a scale of 100 percent means for each stat. A speedScale of 90 on the speed base of 200
// gives an upgrade valueBase of 180.
constexpr double kSpeedBase = 200, kAccelBase = 100, kHandlingBase = 100, kNitroBase = 100;
constexpr int kUpgradeMaxLevel = 3;

// One row of kCars, filled by position, so a field added or moved here must be added or moved in
// each row too.
struct Car {
    const char* key;   // template and picture names
    const char* name;
    const char* carClass;
    int star;
    const char* unlockType;
    int unlockPrice;
    // A paint number counted from 1, not an index into kPaints; Cars() writes 0 as 1.
    int defaultColor;
    double speedScale, accelScale, handlingScale, nitroScale;  // percent of the bases
    bool canUseSpoiler, canUseWheel;
    bool hasAI;        // a rival template exists
};

// The row's position is the car's id, and the reward tables refer to cars by that id: NEWCAR 7 is
// Zephyr and CAR 11 is Onyx. Add new cars at the end, because a row put in the middle shifts the
// ids after it and those rewards would name other cars.
const std::vector<Car> kCars = {
    {"Sparrow", "Sparrow", "A", 1, "Gold", 0, 1, 90, 60, 70, 50, true, true, true},
    {"Marlin", "Marlin", "A", 1, "Gold", 4000, 3, 95, 65, 75, 55, true, true, true},
    {"Cinder", "Cinder", "A", 2, "Reward", 3, 5, 100, 70, 72, 60, true, true, true},
    {"Nomad", "Nomad", "B", 2, "Gold", 12000, 2, 108, 75, 80, 62, true, true, true},
    {"Aurora", "Aurora", "B", 2, "IAP", 0, 9, 110, 78, 85, 65, true, true, true},
    {"Bolt", "Bolt", "C", 3, "Level", 8, 4, 118, 82, 88, 70, true, true, true},
    {"Zephyr", "Zephyr", "C", 3, "DailyLogin", 7, 10, 122, 85, 90, 72, true, true, true},
    {"Tempest", "Tempest", "D", 3, "Diamond", 150, 6, 130, 90, 95, 78, true, true, true},
    {"Halcyon", "Halcyon", "D", 4, "Level", 15, 8, 134, 94, 100, 80, true, true, true},
    {"Vortex", "Vortex", "S", 4, "Gold", 80000, 7, 145, 100, 108, 88, true, true, true},
    {"Onyx", "Onyx", "S", 4, "Events", 0, 2, 150, 104, 112, 92, true, true, false},
    {"Phantom", "Phantom", "SS", 5, "Diamond", 900, 1, 165, 115, 120, 100, false, true, true},
};

// Colour channels from 0 to 1. There is no alpha here, since Color() writes it as 1.
struct Paint {
    double r, g, b;
};
const std::vector<Paint> kPaints = {
    {0.95, 0.95, 0.95}, {0.08, 0.08, 0.09}, {0.80, 0.10, 0.10}, {0.12, 0.30, 0.80},
    {0.95, 0.80, 0.10}, {0.15, 0.60, 0.25}, {0.95, 0.45, 0.08}, {0.45, 0.20, 0.65},
    {0.70, 0.72, 0.75}, {0.05, 0.55, 0.55},
};
// Position gives the plate id. Rows one and six hold the same colour but remain two plates, with
// ids 1 and 6.
const std::vector<Paint> kPlateText = {
    {0.05, 0.05, 0.05}, {0.05, 0.05, 0.35}, {0.95, 0.95, 0.95},
    {0.70, 0.05, 0.05}, {0.95, 0.85, 0.10}, {0.05, 0.05, 0.05},
};
// Each count sizes both the item list and the matching price list of each car, so every item has a
// price at position n - 1.
constexpr int kRims = 8, kTires = 8, kBodyKits = 6;

// Per item kind: the stat it raises and its bonus line.
struct Bonus {
    const char* powerType;
    double powerBase, powerScale;
};
constexpr Bonus kRimBonus{"Accel", 2, 1.5}, kTireBonus{"Hadling", 2, 1.5}, kBodyKitBonus{"Speed", 3, 2};

// Experience to leave player level n: 1 for the first eight levels, then one more per
// level (the table old saves are migrated by).
constexpr int kPlayerLevels = 30;
// The two branches meet without a jump: level 8 gives 1, level 9 gives 2, and the last level, 30,
// gives 23.
double LevelCondition(int n) { return n <= 8 ? 1.0 : n - 7.0; }

struct Bot {
    const char* prefab;
    const char* botType;
    const char* botId;
};
// Position only sets the display name "Bot n". Each botType has at least one row under both botId
// values; keep that when removing rows, or one combination is left with no car to pick.
const std::vector<Bot> kBots = {
    {"Bot_Sedan_01", "A", "Default"},     {"Bot_Sedan_02", "A", "Default"},
    {"Bot_Compact_01", "B", "Default"},   {"Bot_Compact_02", "B", "Default"},
    {"Bot_Van_01", "C", "Default"},       {"Bot_Truck_01", "C", "Default"},
    {"Bot_Turn_01", "Turn", "Default"},   {"Bot_Turn_02", "Turn", "Default"},
    {"Bot_Bus_01", "Random", "Default"},  {"Bot_Taxi_01", "Random", "Default"},
    {"Bot_Event_A_01", "A", "Event"},     {"Bot_Event_B_01", "B", "Event"},
    {"Bot_Event_C_01", "C", "Event"},     {"Bot_Event_Turn_01", "Turn", "Event"},
    {"Bot_Event_Random_01", "Random", "Event"},
};

struct Reward {
    const char* type;
    int amount;  // or the car id for NEWCAR
};
// Row order is day order, so the seventh row is day 7.
const std::vector<Reward> kDailyRewards = {
    {"GOLD", 500}, {"GOLD", 1000}, {"NITRO", 3}, {"DIAMOND", 10}, {"GOLD", 2500}, {"DIAMOND", 25}, {"NEWCAR", 7},
};
// EventLadder() matches these type strings exactly when it sums the totals, so a new rung must use
// one of the four spellings found here.
const std::vector<Reward> kEventLadder = {
    {"GOLD", 1000}, {"GOLD", 1500}, {"SPIN", 1}, {"DIMOND", 10}, {"GOLD", 2500}, {"SPIN", 2}, {"DIMOND", 20},
    {"GOLD", 4000}, {"SPIN", 2}, {"DIMOND", 30}, {"GOLD", 6000}, {"SPIN", 3}, {"DIMOND", 40}, {"GOLD", 8000},
    {"SPIN", 3}, {"DIMOND", 50}, {"GOLD", 10000}, {"SPIN", 4}, {"DIMOND", 60}, {"CAR", 11},
};

// Mission easing: losses tolerated before the race spaces traffic out, per level.
constexpr int kCustomLevels = 20;
// Three bands: levels 1 to 5 give 1 and 1, levels 6 to 12 give 2 and 2, and from 13 on it is 3 and
// 2.
Json LevelCustomConfig(int level) {
    return {{"crashCount", level <= 5 ? 1 : level <= 12 ? 2 : 3}, {"timeOutCount", level <= 5 ? 1 : 2}};
}
// The same values the function gives from level 13 up; change both together to keep the default in
// line with the last band.
const Json kLevelCustomDefault = {{"crashCount", 3}, {"timeOutCount", 2}};

// Percent bonuses drawn for the rival's speed, one per race without repeats (at most
// 32: the save keeps one flag per entry in a 32-bit mask).
const std::vector<double> kRivalSpeedBonus = {-6, -4, -2, 0, 1, 2, 3, 4, 5, 6, 8, 10};

// --- building -------------------------------------------------------------------------

std::string Numbered(const char* prefix, int n) {
    // snprintf never writes past the buffer and would cut a longer name short. The number is
    // padded to two digits, so Rim 3 becomes "Rim_03", while 100 would simply take three.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s_%02d", prefix, n);
    return buf;
}

// A braced list whose elements are all pairs starting with a string becomes a JSON object, not an
// array. The builders below rely on this, even for an object with a single key.
Json Color(const Paint& p) { return {{"r", p.r}, {"g", p.g}, {"b", p.b}, {"a", 1.0}}; }

// The fields shared by all item kinds; callers add their own keys to the returned object. The
// display name and the picture have separate prefixes because they can differ: tyre 3 is named
// "Wheel 3" but its picture is "Tire_03".
Json ItemBase(const char* kind, int n, const char* thumbPrefix, const char* powerType, double extraPower) {
    return {{"name", std::string(kind) + " " + std::to_string(n)},
            {"itemId", n},
            {"isOwner", false},
            {"itemThumb", "Thumbs/Items/" + Numbered(thumbPrefix, n)},
            {"powerType", powerType},
            {"extraPower", extraPower}};
}

// Item 1 gets the bare base. Rim 8 gets 2 + 1.5 * 7 = 12.5 and body kit 6 gets 3 + 2 * 5 = 13.
double BonusOf(const Bonus& b, int n) { return b.powerBase + b.powerScale * static_cast<double>(n - 1); }

Json Colors() {
    // Started as an array so that an empty table would be written as [] and not as null; the other
    // builders do the same.
    Json list = Json::array();
    for (size_t i = 0; i < kPaints.size(); ++i) {
        int n = static_cast<int>(i) + 1;
        Json item = ItemBase("Color", n, "Color", "None", 0);
        // Both materials take their colour from the same row and differ in name and glossiness, so
        // one edit in kPaints changes the two together.
        item["materialList1"] = {{"name", Numbered("Paint", n)}, {"color", Color(kPaints[i])}, {"glossiness", 0.6}};
        item["materialOnRace"] = {{"name", Numbered("PaintRace", n)}, {"color", Color(kPaints[i])}, {"glossiness", 0.4}};
        list.push_back(item);
    }
    return {{"listColor", list}};
}

Json Plates() {
    Json list = Json::array();
    for (size_t i = 0; i < kPlateText.size(); ++i) {
        int n = static_cast<int>(i) + 1;
        Json item = ItemBase("Plate", n, "Plate", "None", 0);
        item["prefab"] = Numbered("Plate", n);
        item["colorOfNumber"] = Color(kPlateText[i]);
        list.push_back(item);
    }
    return {{"listPlate", list}};
}

// The first four parameters are all plain strings, so swapped arguments still compile; check their
// order at the call. templatePrefix serves twice, for the picture name and for the template name
// stored under templateField.
Json BonusItems(const char* kind, const char* templatePrefix, const char* templateField, const char* listField,
                int count, const Bonus& bonus) {
    Json list = Json::array();
    for (int n = 1; n <= count; ++n) {
        Json item = ItemBase(kind, n, templatePrefix, bonus.powerType, BonusOf(bonus, n));
        item[templateField] = Numbered(templatePrefix, n);
        list.push_back(item);
    }
    return {{"powerType", bonus.powerType}, {"powerBase", bonus.powerBase}, {"powerScale", bonus.powerScale},
            {listField, list}};
}

int ClassRank(const char* carClass) {
    // Held as std::string so that the comparison below looks at the text; two const char pointers
    // would compare addresses.
    const std::vector<std::string> classes = {"A", "B", "C", "D", "S", "SS"};
    for (size_t i = 0; i < classes.size(); ++i)
        if (classes[i] == carClass) return static_cast<int>(i);
    // An unknown class ranks as A and so gets the lowest prices, with no message.
    return 0;
}

// Diamonds for item n of a kind: the first item is the one every car starts with.
Json ItemPrices(int count, int rank, int step) {
    Json prices = Json::array();
    // The price grows evenly with the item number, and faster for higher classes. Rims have step
    // 5: in class A, rank 0, item 8 costs 5 * 7 = 35, and in class SS, rank 5, it costs 15 * 7 =
    // 105.
    for (int n = 1; n <= count; ++n) prices.push_back(n == 1 ? 0 : (step + 2 * rank) * (n - 1));
    return prices;
}

// scale is a percentage, hence the division by 100, done in double so that fractions survive. A
// line starts at level 0.
Json UpgradeLine(int id, const char* name, double base, double scale) {
    return {{"name", name}, {"id", id}, {"level", 0}, {"maxLevel", kUpgradeMaxLevel}, {"valueBase", base * scale / 100}};
}

Json Cars() {
    Json list = Json::array();
    for (size_t i = 0; i < kCars.size(); ++i) {
        const Car& c = kCars[i];
        int n = static_cast<int>(i) + 1;
        int rank = ClassRank(c.carClass);
        // Starts as null and turns into an object at the first key. Json is the ordered kind, so
        // keys reach the file in the order they are assigned here.
        Json car;
        car["name"] = c.name;
        car["carId"] = n;
        car["isOwner"] = n <= kNumberCarDefault;
        car["unlockType"] = c.unlockType;
        car["unlockPrice"] = c.unlockPrice;
        car["carRace"] = std::string("Car_") + c.key + "_Race";
        car["carGarage"] = std::string("Car_") + c.key + "_Garage";
        // A name is built only for rows with hasAI set, so the catalogue does not point at a rival
        // template that does not exist. Onyx is the one such row.
        car["carAI"] = c.hasAI ? std::string("Car_") + c.key + "_AI" : "";
        car["CarThumbFull"] = std::string("Thumbs/Cars/") + c.key;
        car["canUseSpoiler"] = c.canUseSpoiler;
        car["canUseWheel"] = c.canUseWheel;
        // Single prices rise in a straight line with the class rank: upgrades cost 500 in class A
        // and 3000 in SS, colours 300 and 1300, plates 200 and 700.
        car["itemPricesList"] = {{"upgradePrice", 500 * (rank + 1)},
                                 {"colorPrice", 300 + 200 * rank},
                                 {"rimPrice", ItemPrices(kRims, rank, 5)},
                                 {"wheelPrice", ItemPrices(kTires, rank, 4)},
                                 {"bodyKitPrice", ItemPrices(kBodyKits, rank, 8)},
                                 {"platePrice", 200 + 100 * rank}};
        car["carClass"] = c.carClass;
        car["star"] = c.star;
        // Paint ids start at 1, so a row left at 0 falls back to the first paint.
        car["_defaultColorID"] = c.defaultColor == 0 ? 1 : c.defaultColor;
        car["adsCount"] = 0;
        car["isRented"] = false;
        car["rentCount"] = 0;
        // The raw percentages are written beside the products in the upgrade lines, and the bases
        // at the top of the file. All come from the same constants, so they agree as long as none
        // is edited by hand in the output.
        car["Speedscale"] = c.speedScale;
        car["Accelscale"] = c.accelScale;
        car["handlingscale"] = c.handlingScale;
        car["nitroScale"] = c.nitroScale;
        // Each line's id equals its position in the array; keep the two in step when adding a
        // stat.
        car["upgrade"] = Json::array({UpgradeLine(0, "max_speed", kSpeedBase, c.speedScale),
                                      UpgradeLine(1, "accel", kAccelBase, c.accelScale),
                                      UpgradeLine(2, "handling", kHandlingBase, c.handlingScale),
                                      UpgradeLine(3, "nitro", kNitroBase, c.nitroScale)});
        list.push_back(car);
    }
    return {{"numberCarDefault", kNumberCarDefault}, {"speedBase", kSpeedBase}, {"accelbase", kAccelBase},
            {"handlingbase", kHandlingBase}, {"nitrobase", kNitroBase}, {"listCars", list}};
}

Json PlayerLevels() {
    Json list = Json::array();
    for (int n = 1; n <= kPlayerLevels; ++n)
        list.push_back({{"name", "Level " + std::to_string(n)}, {"index", n}, {"condition", LevelCondition(n)}});
    return {{"playerLevelConditions", list}};
}

Json Bots() {
    Json list = Json::array();
    for (size_t i = 0; i < kBots.size(); ++i)
        list.push_back({{"name", "Bot " + std::to_string(i + 1)},
                        {"prefab", kBots[i].prefab},
                        {"botType", kBots[i].botType},
                        {"botId", kBots[i].botId}});
    return {{"listAI", list}};
}

Json DailyRewards() {
    Json list = Json::array();
    for (size_t i = 0; i < kDailyRewards.size(); ++i) {
        int day = static_cast<int>(i) + 1;
        const Reward& r = kDailyRewards[i];
        // For NEWCAR the amount is a car id, so the picture comes from kCars: 7 reads index 6,
        // Zephyr. The id must lie between 1 and the number of cars, as the index is not checked.
        // Other types use their own name as the picture name.
        std::string sprite = std::string(r.type) == "NEWCAR" ? "Thumbs/Cars/" + std::string(kCars[r.amount - 1].key)
                                                            : "Thumbs/Rewards/" + std::string(r.type);
        list.push_back({{"name", "Day " + std::to_string(day)}, {"index", day}, {"Type", r.type},
                        {"amount", r.amount}, {"rewardSprite", sprite}});
    }
    return {{"rewards", list}};
}

// The lucky wheel's sectors in wheel order: gold and diamonds taking turns.
Json WheelSectors() {
    const Reward sectors[] = {{"GOLD", 100}, {"DIAMOND", 5}, {"GOLD", 200}, {"DIAMOND", 10},
                              {"GOLD", 500}, {"DIAMOND", 20}, {"GOLD", 1000}, {"DIAMOND", 50}};
    Json list = Json::array();
    for (const Reward& r : sectors) {
        // Anything that is not GOLD takes the second, bluish colour, so a third kind of prize
        // would need its own case.
        bool gold = std::string(r.type) == "GOLD";
        list.push_back({{"type", r.type}, {"value", r.amount}, {"thumb", "Thumbs/Rewards/" + std::string(r.type)},
                        {"color", gold ? Color({1.0, 0.85, 0.3}) : Color({0.6, 0.9, 1.0})}});
    }
    return {{"listGacha", list}};
}

// The languages offered at the first start, by the names of their string tables (only
// scripts the shipped font draws: Latin, Greek, Cyrillic).
Json Languages() {
    // The second column picks the flag picture and is a country code, not a language code: English
    // uses GB. The names go into the JSON as they stand in the source, which must stay UTF-8,
    // because dump() throws on invalid text.
    const char* languages[][2] = {{"English", "GB"}, {"Français", "FR"}, {"Deutsch", "DE"}, {"Español", "ES"},
                                  {"Português", "PT"}, {"Italiano", "IT"}, {"Русский", "RU"}, {"Ελληνικά", "GR"}};
    Json list = Json::array();
    int id = 0;
    for (auto& l : languages) list.push_back({{"ID", ++id}, {"name", l[0]}, {"thumb", "Flags/" + std::string(l[1])}});
    return {{"listLanguage", list}};
}

Json EventLadder() {
    Json list = Json::array();
    // Totals for the header, gathered in the same pass that builds the rungs. The present table
    // gives 33000 gold, 210 diamonds, 15 spins and 1 car.
    int gold = 0, diamond = 0, spin = 0, car = 0;
    for (size_t i = 0; i < kEventLadder.size(); ++i) {
        int index = static_cast<int>(i) + 1;
        const Reward& r = kEventLadder[i];
        std::string type = r.type;
        Json rung = {{"name", "Event " + std::to_string(index)}, {"index", index}, {"eventType", type},
                     {"value", r.amount}, {"rewardIcon", ""}, {"rewardThumb", ""}};
        // The comma joins the sum and the picture into one statement, so both depend on the if.
        // Gold and diamonds fill rewardIcon, while spins fill rewardThumb.
        if (type == "GOLD") gold += r.amount, rung["rewardIcon"] = "Thumbs/Rewards/GOLD";
        if (type == "DIMOND") diamond += r.amount, rung["rewardIcon"] = "Thumbs/Rewards/DIAMOND";
        if (type == "SPIN") spin += r.amount, rung["rewardThumb"] = "Thumbs/Rewards/SPIN";
        // Counts rungs instead of adding the value, because the value of a CAR rung is a car id:
        // adding it would report 11 cars.
        if (type == "CAR") ++car;
        list.push_back(rung);
    }
    return {{"eventName", "Weekly Cup"}, {"goldIcon", "Thumbs/Rewards/GOLD"}, {"diamondIcon", "Thumbs/Rewards/DIAMOND"},
            {"spinThumb", "Thumbs/Rewards/SPIN"}, {"totalGold", gold}, {"totalDiamond", diamond},
            {"totalSpin", spin}, {"totalCar", car}, {"listDatas", list}};
}

Json LevelCustomConfigs() {
    Json list = Json::array();
    // Entries carry no level number, so level n is found at position n - 1.
    for (int level = 1; level <= kCustomLevels; ++level) list.push_back(LevelCustomConfig(level));
    return {{"levelCustomConfigs", list}, {"levelCustomConfigDefault", kLevelCustomDefault}};
}

Json RivalTuning() { return {{"aiDiffRandomList", kRivalSpeedBonus}}; }

bool Write(const std::filesystem::path& dir, const std::string& name, const Json& json) {
    // Binary mode keeps line ends as a single newline on every platform, so the output is the same
    // wherever the tool runs.
    std::ofstream file(dir / name, std::ios::binary | std::ios::trunc);
    file << json.dump(2) << '\n';
    // Closed before the test so that buffered data is flushed and a late write error, such as a
    // full disk, shows in the stream state. A file that failed to open also ends up in the branch
    // below.
    file.close();
    if (!file) {
        std::cerr << "catalogue: cannot write " << (dir / name).string() << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Writes the game's catalogue files"};
    std::string outDir;
    app.add_option("--out", outDir, "folder to write the .json files into")->required();
    // Returns from main on a bad command line or on --help, so nothing is written in those cases.
    CLI11_PARSE(app, argc, argv);

    std::filesystem::path dir(outDir);
    std::error_code ec;
    // The error_code form does not throw, and a folder that already exists is no error. If the
    // folder cannot be made, the first Write fails to open its file and reports it.
    std::filesystem::create_directories(dir, ec);

    // The chain stops at the first file that fails, and later catalogues are then not even built.
    // Files written before it stay on disk, so a nonzero exit can leave a mix of new and old ones.
    bool ok = Write(dir, "CarData.json", Cars()) && Write(dir, "ColorDatas.json", Colors()) &&
              Write(dir, "PlateData.json", Plates()) &&
              Write(dir, "RimData.json", BonusItems("Rim", "Rim", "rim", "listRims", kRims, kRimBonus)) &&
              Write(dir, "WheelData.json", BonusItems("Wheel", "Tire", "wheel", "listWheels", kTires, kTireBonus)) &&
              Write(dir, "BodyKitData.json",
                    BonusItems("Spoiler", "BodyKit", "bodyKit", "listBody", kBodyKits, kBodyKitBonus)) &&
              Write(dir, "PlayerExpData.json", PlayerLevels()) && Write(dir, "AIDatas.json", Bots()) &&
              Write(dir, "DailyRewardDatabase.json", DailyRewards()) &&
              Write(dir, "EventDataBase.json", EventLadder()) &&
              Write(dir, "LevelCustomConfigs.json", LevelCustomConfigs()) &&
              Write(dir, "AIGameLevel.json", RivalTuning()) && Write(dir, "GachaData.json", WheelSectors()) &&
              Write(dir, "LanguageData.json", Languages());
    return ok ? 0 : 1;
}
