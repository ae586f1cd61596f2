/*
 * Holds the built-in nickname table that NameController falls back on when no scene data replaces
 * it. Each controller copies the table into its own _nameList when it is constructed, and Refill
 * then copies that list into the bag and shuffles it. The order of the entries here therefore has
 * no effect on the order in which names are dealt. Names can be added or removed without touching
 * other code, since the dealing code works from the list's size.
 */
#include "game/runners/nicknames.h"

namespace Quorim {

// Returns a reference to the one shared table, valid until the process ends. It is const, so a
// controller that needs other names replaces its own _nameList copy, and other controllers keep
// theirs.
const std::vector<std::string>& NameController::BuiltInNames() {
    // Built on the first call rather than at program start, so a controller constructed during
    // static initialization of another source file still finds a complete table. Entries are not
    // checked for duplicates anywhere in the dealing: a nickname entered twice would go into the
    // bag twice and could appear twice in one race. Keep the entries distinct and non-empty, as
    // they are handed out exactly as written.
    static const std::vector<std::string> names = {
         "FuzzyFalcon61", "MightyGoat75", "Onyx", "jollycrab_24", "SpicyNarwhal", "TinyBisonRun", "Gizmo",
         "xWildKoalax", "MrMightyKoala", "LilMightyTiger", "MrRapidBison", "LilLuckyPanda", "xFrostyKoalax",
         "WildFalcon", "SpicyLlama15", "xSaltyFrogx", "Galaxy", "Tiger847", "LilRapidCrab", "CleverBison",
         "ZestyFoxRun", "SilentPony86", "LuckyBeaverRun", "Misty", "Zephyr", "Ridge", "CosmicOtter28",
         "xWildBisonx", "RustyPony", "xMightyPandax", "Tofu", "Fennel", "Sunny", "TheZestyWalrus", "ShinyMoose19",
         "Rocket", "Cyclone", "SaltyCrabRun", "Puffin700", "xShinyCrabx", "Squid236", "Noodle", "TheFuzzySquid",
         "sleepysquid_54", "CosmicSquid", "Cobalt", "MrBouncyGecko", "LilLuckyPony", "xSleepyMarmotx", "SpeedyFox",
         "HappyShark21", "Birch", "MrBraveSloth", "DizzyCrab11", "ShinyTigerRun", "Jasper", "TheJollyFalcon",
         "LazyRaven", "Dash", "SpeedyLemur", "xSilentSlothx", "FuzzyGecko", "MrRustyOtter", "Beaver980",
         "Ferret537", "SwiftWalrus35", "LilGrumpyHawk", "SpicyToucan85", "CosmicFrog", "CheeryShark",
         "LilSaltyOwl", "Bubbles", "LilRapidFalcon", "LazyKoala93", "BouncyFrog", "Topaz", "xWildMarmotx",
         "TheFuzzyYak", "SpeedyBadger", "CheeryPenguin", "tinywombat_849", "Maple", "SneakyGoatRun",
         "xBraveMoosex", "TheCleverFrog", "Otter718", "Ember", "LuckyCrab78", "Nimbus", "SpeedyYak", "BraveFrog",
         "BraveOwlRun", "SpeedyKoala", "WobblyPonyRun", "spicycrab_300", "Hawk729", "xCosmicSlothx", "Duck386",
         "Acorn", "Mango", "Saffron", "Button", "TheLuckyWalrus", "Muffin", "Breeze", "xDustyKoalax",
         "SaltyBadgerRun", "Sorrel", "Stormy", "CrispyGecko", "MrRapidMarmot", "BreezyRaven", "MrRustyToucan",
         "LilFrostyOwl", "LilFrostyHeron", "SpeedyRaven", "SilentFalcon34", "MrZestyFerret", "TheSilentLlama",
         "Raven17", "MrWobblyNewt", "LilJollyRaven", "TheLazyOtter", "Monsoon", "SneakyKoala", "Gecko771",
         "CleverBadger", "jollygoat_11", "Quasar", "Orbit", "Apex", "Solstice", "LilHappyBadger", "TheCheeryNewt",
         "SpeedyHeron", "Quartz", "Juniper", "SwiftToucan", "LazyFerret", "DustyHedgehog", "SpeedyFerret",
         "ZestyLlama", "Crab983", "RustyGoat", "Pickle", "Drizzle", "SpeedyGecko", "BreezyFerret", "TheFuzzyOwl",
         "Sparky", "LilCleverShark", "Toucan88", "Opal", "BreezyOtter", "xBraveNarwhalx", "xSleepyPonyx",
         "GrumpyMoose", "Aurora", "SpeedyFalcon", "Fox752", "Biscuit", "Jellybean", "xDizzyDuckx", "Pepper",
         "Nebula", "ShinyWalrusRun", "ShinyPenguin", "SneakyPuffin", "xDustyHeronx", "TheLazyFrog", "DustyFalcon",
         "Pretzel", "DizzyWalrus86", "Nova", "GrumpyKoala", "Pixel", "Cinder", "BreezyHawkRun", "Marmot710",
         "TheDustyRaven", "LilShinyFox", "Narwhal43", "MrHappyWombat", "SpeedyPanda", "Mesa", "TheSpicyLemur",
         "DizzyHedgehog", "LilGrumpyHeron", "xWildHedgehogx", "xDizzyHawkx", "Summit", "CosmicBadger51",
         "WildHawk34", "TheCheerySquid", "Falcon143", "Zippy", "Bramble", "Shark703", "CleverHawk20",
         "Hedgehog137", "TheTinyGecko", "Tornado", "MrTinyFrog", "SwiftPuffinRun", "Sherbet", "Lunar", "Bison915",
         "LilBravePuffin", "luckywombat_54", "SpeedyOtter", "TinyLemur51", "Pulsar", "RapidBeaverRun",
         "CheeryMarmot81", "Aspen", "Newt659", "SaltyShark59", "SwiftWombat", "TheZestyBeaver", "Thunder",
         "FrostyLemur", "Moose833", "BouncyWalrus", "Goat463", "WobblyFox", "Kiwi", "LilZestyKoala", "Koala518",
         "Turbo", "FrostySlothRun", "Sprout", "Canyon", "Frost", "HappyPanda36", "CheeryWalrus", "Indigo",
         "SleepyGoat", "LilMightyLlama", "MrCleverMoose", "Pony370", "Equinox", "crispycrab_286", "MrCrispyFalcon",
         "Vortex", "SpeedyMoose", "Walrus583", "Gusty", "TheJollyKoala", "SpeedyTiger", "LilHappyFalcon",
         "Lemur517", "Penguin599", "DizzyBeaver", "Waffle", "LilJollyBeaver", "Comet", "Meteor", "TheSwiftKoala",
         "DUSTYYAK", "FrostyToucan", "Zenith", "Wombat32", "xSilentBadgerx", "Pebble", "SaltyToucan34",
         "Badger932", "Clover", "LilRustyFrog", "Heron824", "MrSleepyWombat", "MrTinyWalrus", "GrumpyNewtRun",
         "RustyFerret", "SpeedyShark", "Thistle", "BreezyNewt", "Panda832", "Willow", "Sloth653", "Garnet",
         "Frog856", "Llama818", "Cedar", "RapidPuffinRun", "Blaze", "FuzzyWombat", "Yak855", "LilLazyNewt",
         "Owl108", "Flick", "Marble", "SpeedyWalrus",
    };
    // With these 292 names a full bag serves 29 races of ten (290 names). The 30th request finds
    // two left, fewer than NamesPerRace, so those two are dropped and a new shuffle begins.
    return names;
}

}  // namespace Quorim
