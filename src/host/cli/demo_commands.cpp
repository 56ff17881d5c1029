/*
 * Offers the "demo" command, which makes a sample tender in memory, alters it and hands it to
 * `sample::Demo` to play.
 */
#include "host/cli/command.h"
#include "host/cli/session.h"
#include "host/sample/demo.h"

namespace ledgerbridge::host {
namespace {

// The defaults are repeated in the help texts of the table below and must be changed there too.
constexpr int kDefaultItems = 40;
constexpr int kMostItems = 500'000;
constexpr int kDefaultBidders = 7;
constexpr int kMostBidders = 100;

void RunDemo(Session& session, const Arguments& arguments) {
    // `Count` throws for a number outside 1 to the maximum, so 0 items never reach `MakeTender`.
    sample::Tender tender = sample::MakeTender(arguments.Count("--items", kDefaultItems, kMostItems),
                                               arguments.Count("--bidders", kDefaultBidders, kMostBidders));
    sample::OverpriceLastBid(tender);
    sample::PlantMistakes(tender);
    // The tender is moved away here, so both alterations have to come before.
    sample::Demo(arguments.Get("DIR"), session.options().config, std::move(tender), session.console()).Play();
}

}  // namespace

std::vector<Command> DemoCommands() {
    return {{"demo",
             "Write a sample tender, import it and export every report",
             "demo out --items 400",
             {{Parameter::Required, "DIR", "Receives inputs/, workspace/ and reports/"},
              {Parameter::Value, "--items", "Bill items in all (default: 40)"},
              {Parameter::Value, "--bidders", "Bidders (default: 7)"}},
             RunDemo}};
}

}  // namespace ledgerbridge::host
