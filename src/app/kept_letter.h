#pragma once

// User defaults keys of the kept letter.
inline constexpr char kKeptFlowerKey[] = "keptFlower";      // the letter's JSON form, as data
inline constexpr char kShowOnLaunchKey[] = "showOnLaunch";  // the letter stands on the desktop
