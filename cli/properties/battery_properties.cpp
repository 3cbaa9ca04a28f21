// The properties of a controller's battery. Its measures are texts, so that "Unknown" can stand
// in for them without a battery; their rows still take only decimal digits as filter values.
#include "cli/properties/property_registry.h"

namespace {

using namespace row_types;

constexpr PropertyRow kRows[] = {
    {82, "chargestatus", kGroupBattery, kText, "V|unknown1|fully charged|low|critical|charging|",
     text_line("Charge Status:                    ")},
    {10, "batterystatus", kGroupBattery, kText, "V|normal|faulty|",
     text_line("Status:                           ")},
    {83, "installdate", kGroupBattery, kAny, "", text_line("Install Date:                     ")},
    {208, "batteryserialnumber", kGroupBattery, kText, "",
     text_line("Serial Number:                    ")},
    {81, "countryoforigin", kGroupBattery, kText, "",
     text_line("Country of Origin:                ")},
    {209, "batteryproductnumber", kGroupBattery, kText, "",
     text_line("Product Number:                   ")},
    {211, "batterymodelnumber", kGroupBattery, kText, "",
     text_line("Model Number:                     ")},
    {49, "timetoreplace", kGroupBattery, kAny, "",
     measure_line("Estim Time to Battry Replacement: ", " Days")},
    {70, "batterylifetime", kGroupBattery, kAny, "",
     measure_line("Expected Lifetime:                ", " Hours")},
    {71, "chargeremaining", kGroupBattery, kNum, "",
     measure_line("Estimated Charge Remaining:       ", " %")},
    {72, "batteryreplacement", kGroupBattery, kText,
     "V|not required|failed immediate replacement required|deferred replacement needed|",
     text_line("Battery Pack Replacement Needed:  ")},
    {73, "batteryruntime", kGroupBattery, kAny, "",
     measure_line("Esimated Runtime:                 ", " Mins")},
    {74, "batterycapacity", kGroupBattery, kNum, "",
     measure_line("Design Capacity:                  ", " mAh")},
    {75, "batterydesignvoltage", kGroupBattery, kNum, "",
     measure_line("Design Voltage:                   ", " Volts")},
    {76, "batterymintemperature", kGroupBattery, kNum, "",
     measure_line("Minimum Design Temperature:       ", " Celcius")},
    {77, "batterymaxtemperature", kGroupBattery, kNum, "",
     measure_line("Maximum Design Temperature:       ", " Celcius")},
    {78, "batteryvoltage", kGroupBattery, kNum, "",
     measure_line("Voltage:                          ", " Volts")},
    {79, "batterytemperature", kGroupBattery, kNum, "",
     measure_line("Temperature:                      ", " Celcius")},
    {44, "batterytype", kGroupBattery, kText, "V|missing|lithium ion|",
     text_line("Battery Type:                     ")},
    group_row("_battery", kGroupBattery),
};

}  // namespace

std::span<const PropertyRow> battery_properties() { return kRows; }
