/*
 * Holds ten ready-made arenas as JSON text inside the program and hands them out through a single
 * function. Each entry pairs a template name with a complete arena document, and that name appears
 * again as the document's "Template" and, after "example-", as its "Id", so the three have to be
 * changed together. Nothing here parses the JSON: the compiler sees plain raw strings, so a
 * missing comma or a misspelt member shows up only when a text is read. The documents don't all
 * carry the same members; "hold-an-angle", for instance, has no "Events", while "prefire" has an
 * empty one. The table is constant and private to its translation unit, so example_texts() is the
 * way in.
 */
#include "tolvo-editor/document/builtin_texts.h"

#include <array>

namespace editor::templates {

namespace {

// Arenas on de_mirage, one per template that has an example, opened read-only. Their bots' compiled plans are
// made when an example is opened, so that they always match the recipes.
constexpr std::array<ExampleText, 10> examples {
    ExampleText { "prefire", R"json({
  "Id": "example-prefire",
  "Map": "de_mirage",
  "Name": "Ramp prefire",
  "Format": 2,
  "Template": "prefire",
  "Tags": [
    "prefire",
    "rifle"
  ],
  "Brief": "Walk the path and clear every angle. Bots are random each run.",
  "Player": {
    "Spawns": [
      {
        "Id": "s1",
        "Pos": {
          "X": -300,
          "Y": -1600,
          "Z": -168
        },
        "Yaw": 90
      }
    ],
    "Team": "T",
    "Loadout": {
      "Primary": "weapon_ak47",
      "Secondary": "weapon_glock",
      "Utility": [],
      "Locked": false
    },
    "Health": 100,
    "Armor": "KevlarHelmet",
    "Ammo": "Normal",
    "Damage": "Normal",
    "AutoBhop": false,
    "Countdown": 2
  },
  "Bots": [
    {
      "Id": "b1",
      "Name": "Ramp 1",
      "Pos": {
        "X": -400,
        "Y": -1200,
        "Z": -168
      },
      "Yaw": -90,
      "Variants": [
        {
          "Id": "v1",
          "Recipe": {
            "Kind": "Hold"
          }
        }
      ],
      "Release": {
        "When": "Start"
      }
    },
    {
      "Id": "b2",
      "Name": "Ramp 2",
      "Pos": {
        "X": -200,
        "Y": -1150,
        "Z": -168
      },
      "Yaw": -100,
      "Variants": [
        {
          "Id": "v1",
          "Recipe": {
            "Kind": "Hold"
          }
        }
      ],
      "Release": {
        "When": "Start"
      }
    },
    {
      "Id": "b3",
      "Name": "Ramp 3",
      "Pos": {
        "X": -650,
        "Y": -1000,
        "Z": -168
      },
      "Yaw": -45,
      "Variants": [
        {
          "Id": "v1",
          "Recipe": {
            "Kind": "Hold"
          }
        }
      ],
      "Release": {
        "When": "Start"
      }
    },
    {
      "Id": "b4",
      "Name": "Ramp 4",
      "Pos": {
        "X": -150,
        "Y": -900,
        "Z": -168
      },
      "Yaw": -120,
      "Variants": [
        {
          "Id": "v1",
          "Recipe": {
            "Kind": "Hold"
          }
        }
      ],
      "Release": {
        "When": "Start"
      }
    },
    {
      "Id": "b5",
      "Name": "Ramp 5",
      "Pos": {
        "X": -500,
        "Y": -800,
        "Z": -100
      },
      "Yaw": -70,
      "Variants": [
        {
          "Id": "v1",
          "Recipe": {
            "Kind": "Hold"
          }
        }
      ],
      "Release": {
        "When": "Start"
      }
    },
    {
      "Id": "b6",
      "Name": "Ramp 6",
      "Pos": {
        "X": -250,
        "Y": -700,
        "Z": -100
      },
      "Yaw": -95,
      "Variants": [
        {
          "Id": "v1",
          "Recipe": {
            "Kind": "Hold"
          }
        }
      ],
      "Release": {
        "When": "Start"
      }
    }
  ],
  "Zones": [
    {
      "Id": "z1",
      "Name": "Ramp top",
      "Shape": "Box",
      "Role": "Finish",
      "Min": {
        "X": -700,
        "Y": -850,
        "Z": -200
      },
      "Max": {
        "X": -100,
        "Y": -650,
        "Z": 0
      }
    },
    {
      "Id": "z2",
      "Name": "Out of the ramp",
      "Shape": "Box",
      "Role": "Fail",
      "Min": {
        "X": -1200,
        "Y": -1700,
        "Z": -250
      },
      "Max": {
        "X": -800,
        "Y": -600,
        "Z": 100
      }
    }
  ],
  "Walls": [],
  "Points": [],
  "Paths": [
    {
      "Id": "g1",
      "Name": "Up the ramp",
      "Points": [
        {
          "X": -300,
          "Y": -1600,
          "Z": -168
        },
        {
          "X": -350,
          "Y": -1200,
          "Z": -168
        },
        {
          "X": -400,
          "Y": -800,
          "Z": -100
        }
      ]
    }
  ],
  "Zeduvas": [],
  "Routes": [],
  "Skill": {
    "CanShoot": true,
    "Weapon": "weapon_ak47"
  },
  "Pacing": {
    "SpawnPercent": 80,
    "WakeOnDamage": true
  },
  "Rules": {
    "Win": {
      "When": "AllBotsDead"
    },
    "Fail": [
      "Died"
    ],
    "AfterFail": "Restart",
    "TimeLimit": 0
  },
  "Ranking": {
    "Ranked": "aim",
    "Difficulty": "Hard"
  },
  "Locks": [],
  "Events": []
})json" },
    ExampleText { "peek-duels", R"json({
  "Id": "example-peek-duels",
  "Map": "de_mirage",
  "Name": "A site peek duels",
  "Format": 2,
  "Template": "peek-duels",
  "Tags": [
    "aim",
    "peek",
    "rifle"
  ],
  "Brief": "Hold the angle. Bots swing you one by one.",
  "Player": {
    "Spawns": [
      {
        "Id": "s1",
        "Pos": {
          "X": -300,
          "Y": -2000,
          "Z": -170
        },
        "Yaw": 90
      }
    ],
    "Team": "T",
    "Loadout": {
      "Primary": "weapon_ak47",
      "Secondary": "weapon_glock",
      "Utility": [],
      "Locked": false
    },
    "Health": 100,
    "Armor": "KevlarHelmet",
    "Ammo": "Normal",
    "Damage": "Normal",
    "AutoBhop": false,
    "Countdown": 2
  },
  "Bots": [
    {
      "Id": "b1",
      "Name": "Stairs",
      "Pos": {
        "X": -600,
        "Y": -1500,
        "Z": -168
      },
      "Yaw": -60,
      "Variants": [
        {
          "Id": "v1",
          "Recipe": {
            "Kind": "Wide",
            "To": {
              "X": -480,
              "Y": -1440,
              "Z": -168
            }
          }
        }
      ],
      "Randomness": {
        "Speed": 0.05,
        "Reach": 0.15
      }
    },
    {
      "Id": "b2",
      "Name": "Triple",
      "Pos": {
        "X": -200,
        "Y": -1450,
        "Z": -168
      },
      "Yaw": -100,
      "Variants": [
        {
          "Id": "v1",
          "Recipe": {
            "Kind": "Wide",
            "To": {
              "X": -80,
              "Y": -1390,
              "Z": -168
            }
          }
        }
      ],
      "Randomness": {
        "Speed": 0.05,
        "Reach": 0.15
      }
    },
    {
      "Id": "b3",
      "Name": "Firebox",
      "Pos": {
        "X": -750,
        "Y": -1700,
        "Z": -168
      },
      "Yaw": -20,
      "Variants": [
        {
          "Id": "v1",
          "Recipe": {
            "Kind": "Wide",
            "To": {
              "X": -630,
              "Y": -1640,
              "Z": -168
            }
          }
        }
      ],
      "Randomness": {
        "Speed": 0.05,
        "Reach": 0.15
      }
    },
    {
      "Id": "b4",
      "Name": "Default",
      "Pos": {
        "X": -350,
        "Y": -1900,
        "Z": -168
      },
      "Yaw": -90,
      "Variants": [
        {
          "Id": "v1",
          "Recipe": {
            "Kind": "Hold"
          }
        }
      ],
      "Randomness": {
        "Speed": 0.05,
        "Reach": 0.15
      }
    }
  ],
  "Zones": [],
  "Walls": [],
  "Points": [],
  "Paths": [],
  "Zeduvas": [],
  "Routes": [],
  "Skill": {
    "Weapon": "weapon_ak47"
  },
  "Pacing": {
    "AtOnce": 1,
    "Wait": [
      0.6,
      2
    ],
    "AfterKill": 0.8,
    "Order": "Random",
    "Together": false,
    "Layouts": "RandomOne",
    "SpawnPercent": 100,
    "MaxAlive": 0,
    "Respawn": "Never",
    "WakeOnDamage": true,
    "HoldTimeout": 6
  },
  "Rules": {
    "Win": {
      "When": "AllBotsDead"
    },
    "Fail": [
      "Died"
    ],
    "AfterFail": "Restart",
    "TimeLimit": 0
  },
  "Ranking": {
    "Ranked": "aim",
    "Difficulty": "Hard"
  },
  "Locks": [],
  "Events": []
})json" },
    ExampleText { "hold-an-angle", R"json({
  "Id": "example-hold-an-angle",
  "Map": "de_mirage",
  "Name": "CT AWP hold",
  "Format": 2,
  "Template": "hold-an-angle",
  "Tags": [
    "awp",
    "hold"
  ],
  "Brief": "Hold the site with the AWP. They swing one at a time.",
  "Player": {
    "Spawns": [
      {
        "Id": "s1",
        "Pos": {
          "X": -1300,
          "Y": -1100,
          "Z": -160
        },
        "Yaw": 0
      }
    ],
    "Team": "CT",
    "Loadout": {
      "Primary": "weapon_awp",
      "Secondary": "weapon_deagle",
      "Locked": true
    },
    "Health": 100,
    "Armor": "KevlarHelmet",
    "Ammo": "Normal",
    "Damage": "Normal",
    "AutoBhop": false,
    "Countdown": 2
  },
  "Bots": [
    {
      "Id": "b1",
      "Name": "Palace",
      "Pos": {
        "X": -800,
        "Y": -2300,
        "Z": -10
      },
      "Yaw": 120,
      "Variants": [
        {
          "Id": "v1",
          "Recipe": {
            "Kind": "Wide",
            "To": {
              "X": -680,
              "Y": -2240,
              "Z": -10
            }
          }
        }
      ]
    },
    {
      "Id": "b2",
      "Name": "Ramp",
      "Pos": {
        "X": -400,
        "Y": -1500,
        "Z": -168
      },
      "Yaw": 160,
      "Variants": [
        {
          "Id": "v1",
          "Recipe": {
            "Kind": "Wide",
            "To": {
              "X": -280,
              "Y": -1440,
              "Z": -168
            }
          }
        }
      ]
    },
    {
      "Id": "b3",
      "Name": "Tetris",
      "Pos": {
        "X": -650,
        "Y": -1900,
        "Z": -168
      },
      "Yaw": 140,
      "Variants": [
        {
          "Id": "v1",
          "Recipe": {
            "Kind": "Jiggle",
            "To": {
              "X": -530,
              "Y": -1840,
              "Z": -168
            }
          }
        }
      ]
    }
  ],
  "Zones": [],
  "Walls": [],
  "Points": [],
  "Paths": [],
  "Zeduvas": [],
  "Routes": [],
  "Skill": {
    "CanUtility": true,
    "Weapon": "weapon_ak47"
  },
  "Pacing": {
    "AtOnce": 1,
    "Wait": [
      1,
      2.5
    ],
    "AfterKill": 1,
    "Order": "Random",
    "HoldTimeout": 8
  },
  "Rules": {
    "Win": {
      "When": "AllBotsDead"
    },
    "Fail": [
      "Died"
    ],
    "AfterFail": "Restart"
  },
  "Ranking": {
    "Ranked": "awp",
    "Difficulty": "Expert"
  },
  "Locks": [
    "Weapon"
  ]
})json" },
    ExampleText { "repeek", R"json({
  "Id": "example-repeek",
  "Map": "de_mirage",
  "Name": "A site repeek",
  "Format": 2,
  "Template": "repeek",
  "Tags": [
    "aim",
    "repeek"
  ],
  "Brief": "One bot at a random spot. Peek it, fall back, peek again.",
  "Player": {
    "Spawns": [
      {
        "Id": "s1",
        "Pos": {
          "X": -300,
          "Y": -2000,
          "Z": -170
        },
        "Yaw": 90
      },
      {
        "Id": "s2",
        "Pos": {
          "X": -500,
          "Y": -2050,
          "Z": -170
        },
        "Yaw": 80
      }
    ],
    "SpawnPick": "Random",
    "Team": "T",
    "Loadout": {
      "Primary": "weapon_ak47",
      "Secondary": "weapon_glock",
      "Utility": [],
      "Locked": false
    },
    "Health": 100,
    "Armor": "KevlarHelmet",
    "Ammo": "Normal",
    "Damage": "Normal",
    "AutoBhop": false,
    "Countdown": 2
  },
  "Bots": [
    {
      "Id": "b1",
      "Name": "Spot 1",
      "Pos": {
        "X": -600,
        "Y": -1500,
        "Z": -168
      },
      "Yaw": -60,
      "Layout": 0,
      "Variants": [
        {
          "Id": "v1",
          "Recipe": {
            "Kind": "Sidestep"
          }
        }
      ],
      "Release": {
        "When": "Start"
      }
    },
    {
      "Id": "b2",
      "Name": "Spot 2",
      "Pos": {
        "X": -200,
        "Y": -1450,
        "Z": -168
      },
      "Yaw": -100,
      "Layout": 1,
      "Variants": [
        {
          "Id": "v1",
          "Recipe": {
            "Kind": "Sidestep"
          }
        }
      ],
      "Release": {
        "When": "Start"
      }
    },
    {
      "Id": "b3",
      "Name": "Spot 3",
      "Pos": {
        "X": -750,
        "Y": -1700,
        "Z": -168
      },
      "Yaw": -20,
      "Layout": 2,
      "Variants": [
        {
          "Id": "v1",
          "Recipe": {
            "Kind": "Sidestep"
          }
        }
      ],
      "Release": {
        "When": "Start"
      }
    }
  ],
  "Zones": [],
  "Walls": [],
  "Points": [],
  "Paths": [],
  "Zeduvas": [],
  "Routes": [],
  "Skill": {
    "Weapon": "weapon_ak47"
  },
  "Pacing": {
    "AtOnce": 1,
    "Layouts": "RandomOne"
  },
  "Rules": {
    "Win": {
      "When": "AllBotsDead"
    },
    "Fail": [
      "Died"
    ],
    "AfterFail": "Restart"
  },
  "Ranking": {
    "Ranked": "aim",
    "Difficulty": "Hard"
  },
  "Locks": [
    "AtOnce"
  ]
})json" },
    ExampleText { "spray-transfer", R"json({
  "Id": "example-spray-transfer",
  "Map": "de_mirage",
  "Name": "Window spray transfer",
  "Format": 2,
  "Template": "spray-transfer",
  "Tags": [
    "spray",
    "rifle"
  ],
  "Brief": "The bots swing together. Kill them all in one spray.",
  "Player": {
    "Spawns": [
      {
        "Id": "s1",
        "Pos": {
          "X": -1200,
          "Y": -700,
          "Z": -100
        },
        "Yaw": -60
      }
    ],
    "Team": "T",
    "Loadout": {
      "Primary": "weapon_ak47",
      "Locked": true
    },
    "Health": 100,
    "Armor": "KevlarHelmet",
    "Ammo": "Normal",
    "Damage": "Normal",
    "AutoBhop": false,
    "Countdown": 2
  },
  "Bots": [
    {
      "Id": "b1",
      "Name": "Window 1",
      "Pos": {
        "X": -1150,
        "Y": -1000,
        "Z": -100
      },
      "Yaw": 120,
      "Variants": [
        {
          "Id": "v1",
          "Recipe": {
            "Kind": "Wide",
            "To": {
              "X": -1030,
              "Y": -940,
              "Z": -100
            }
          }
        }
      ],
      "Randomness": {
        "Waits": 0,
        "Speed": 0,
        "Reach": 0,
        "Offset": 0
      }
    },
    {
      "Id": "b2",
      "Name": "Window 2",
      "Pos": {
        "X": -1050,
        "Y": -1050,
        "Z": -100
      },
      "Yaw": 125,
      "Variants": [
        {
          "Id": "v1",
          "Recipe": {
            "Kind": "Wide",
            "To": {
              "X": -930,
              "Y": -990,
              "Z": -100
            }
          }
        }
      ],
      "Randomness": {
        "Waits": 0,
        "Speed": 0,
        "Reach": 0,
        "Offset": 0
      }
    },
    {
      "Id": "b3",
      "Name": "Window 3",
      "Pos": {
        "X": -950,
        "Y": -1100,
        "Z": -100
      },
      "Yaw": 130,
      "Variants": [
        {
          "Id": "v1",
          "Recipe": {
            "Kind": "Wide",
            "To": {
              "X": -830,
              "Y": -1040,
              "Z": -100
            }
          }
        }
      ],
      "Randomness": {
        "Waits": 0,
        "Speed": 0,
        "Reach": 0,
        "Offset": 0
      }
    }
  ],
  "Zones": [],
  "Walls": [],
  "Points": [],
  "Paths": [],
  "Zeduvas": [],
  "Routes": [],
  "Skill": {
    "Weapon": "weapon_ak47"
  },
  "Pacing": {
    "AtOnce": 3,
    "Wait": [
      0.8,
      1.6
    ],
    "Together": true,
    "Order": "Listed"
  },
  "Rules": {
    "Win": {
      "When": "AllBotsDead"
    },
    "Fail": [
      "Died",
      "SprayBroken"
    ],
    "AfterFail": "Restart"
  },
  "Ranking": {
    "Ranked": "aim",
    "Difficulty": "Hard"
  },
  "Locks": [
    "AtOnce",
    "Weapon",
    "InfiniteAmmo"
  ]
})json" },
    ExampleText { "aim-warmup", R"json({
  "Id": "example-aim-warmup",
  "Map": "de_mirage",
  "Name": "A site aim warm-up",
  "Format": 2,
  "Template": "aim-warmup",
  "Tags": [
    "aim",
    "warmup"
  ],
  "Brief": "Static bots that respawn. Kill as many as you can in 60 seconds.",
  "Player": {
    "Spawns": [
      {
        "Id": "s1",
        "Pos": {
          "X": -300,
          "Y": -1800,
          "Z": -170
        },
        "Yaw": 90
      }
    ],
    "Team": "T",
    "Loadout": {
      "Primary": "weapon_ak47",
      "Secondary": "weapon_glock",
      "Utility": [],
      "Locked": false
    },
    "Health": 100,
    "Armor": "KevlarHelmet",
    "Ammo": "InfiniteReserve",
    "Damage": "Normal",
    "AutoBhop": false,
    "Countdown": 3
  },
  "Bots": [
    {
      "Id": "b1",
      "Name": "Target 1",
      "Pos": {
        "X": -700,
        "Y": -1300,
        "Z": -168
      },
      "Yaw": -90,
      "Variants": [
        {
          "Id": "v1",
          "Recipe": {
            "Kind": "Sidestep"
          }
        }
      ],
      "Release": {
        "When": "Start"
      }
    },
    {
      "Id": "b2",
      "Name": "Target 2",
      "Pos": {
        "X": -550,
        "Y": -1340,
        "Z": -168
      },
      "Yaw": -90,
      "Variants": [
        {
          "Id": "v1",
          "Recipe": {
            "Kind": "Sidestep"
          }
        }
      ],
      "Release": {
        "When": "Start"
      }
    },
    {
      "Id": "b3",
      "Name": "Target 3",
      "Pos": {
        "X": -400,
        "Y": -1300,
        "Z": -168
      },
      "Yaw": -90,
      "Variants": [
        {
          "Id": "v1",
          "Recipe": {
            "Kind": "Sidestep"
          }
        }
      ],
      "Release": {
        "When": "Start"
      }
    },
    {
      "Id": "b4",
      "Name": "Target 4",
      "Pos": {
        "X": -250,
        "Y": -1340,
        "Z": -168
      },
      "Yaw": -90,
      "Variants": [
        {
          "Id": "v1",
          "Recipe": {
            "Kind": "Sidestep"
          }
        }
      ],
      "Release": {
        "When": "Start"
      }
    },
    {
      "Id": "b5",
      "Name": "Target 5",
      "Pos": {
        "X": -100,
        "Y": -1300,
        "Z": -168
      },
      "Yaw": -90,
      "Variants": [
        {
          "Id": "v1",
          "Recipe": {
            "Kind": "Sidestep"
          }
        }
      ],
      "Release": {
        "When": "Start"
      }
    },
    {
      "Id": "b6",
      "Name": "Target 6",
      "Pos": {
        "X": 50,
        "Y": -1340,
        "Z": -168
      },
      "Yaw": -90,
      "Variants": [
        {
          "Id": "v1",
          "Recipe": {
            "Kind": "Sidestep"
          }
        }
      ],
      "Release": {
        "When": "Start"
      }
    }
  ],
  "Zones": [],
  "Walls": [],
  "Points": [],
  "Paths": [],
  "Zeduvas": [],
  "Routes": [],
  "Skill": {
    "CanShoot": false,
    "Weapon": "weapon_ak47"
  },
  "Pacing": {
    "MaxAlive": 3,
    "Respawn": "Endless",
    "Order": "Random"
  },
  "Rules": {
    "Win": {
      "When": "TimeUp",
      "N": 60
    },
    "Fail": [],
    "AfterFail": "Restart"
  },
  "Ranking": {
    "Ranked": "aim",
    "Difficulty": "Normal"
  },
  "Locks": [
    "Difficulty"
  ]
})json" },
    ExampleText { "checkpoint-run", R"json({
  "Id": "example-checkpoint-run",
  "Map": "de_mirage",
  "Name": "T spawn to A rapid",
  "Format": 2,
  "Template": "checkpoint-run",
  "Tags": [
    "aim",
    "rapid"
  ],
  "Brief": "Push through. Die and you go back to the last checkpoint.",
  "Player": {
    "Spawns": [
      {
        "Id": "s1",
        "Pos": {
          "X": 1200,
          "Y": 0,
          "Z": -160
        },
        "Yaw": 180
      }
    ],
    "Team": "T",
    "Loadout": {
      "Primary": "weapon_ak47",
      "Secondary": "weapon_glock",
      "Utility": [],
      "Locked": false
    },
    "Health": 100,
    "Armor": "KevlarHelmet",
    "Ammo": "Normal",
    "Damage": "Normal",
    "AutoBhop": false,
    "Countdown": 2
  },
  "Bots": [
    {
      "Id": "b1",
      "Name": "Rapid 1",
      "Pos": {
        "X": 800,
        "Y": -200,
        "Z": -260
      },
      "Yaw": 0,
      "Variants": [
        {
          "Id": "v1",
          "Recipe": {
            "Kind": "Hold"
          }
        }
      ]
    },
    {
      "Id": "b2",
      "Name": "Rapid 2",
      "Pos": {
        "X": 500,
        "Y": -400,
        "Z": -260
      },
      "Yaw": 10,
      "Variants": [
        {
          "Id": "v1",
          "Recipe": {
            "Kind": "Hold"
          }
        }
      ]
    },
    {
      "Id": "b3",
      "Name": "Rapid 3",
      "Pos": {
        "X": 100,
        "Y": -900,
        "Z": -168
      },
      "Yaw": 40,
      "Variants": [
        {
          "Id": "v1",
          "Recipe": {
            "Kind": "Hold"
          }
        }
      ]
    },
    {
      "Id": "b4",
      "Name": "Rapid 4",
      "Pos": {
        "X": -200,
        "Y": -1100,
        "Z": -168
      },
      "Yaw": 60,
      "Variants": [
        {
          "Id": "v1",
          "Recipe": {
            "Kind": "Hold"
          }
        }
      ]
    },
    {
      "Id": "b5",
      "Name": "Rapid 5",
      "Pos": {
        "X": -500,
        "Y": -1400,
        "Z": -168
      },
      "Yaw": 80,
      "Variants": [
        {
          "Id": "v1",
          "Recipe": {
            "Kind": "Hold"
          }
        }
      ]
    }
  ],
  "Zones": [
    {
      "Id": "z1",
      "Name": "First corner",
      "Shape": "Box",
      "Role": "Checkpoint",
      "Min": {
        "X": 700,
        "Y": -500,
        "Z": -300
      },
      "Max": {
        "X": 900,
        "Y": -100,
        "Z": -100
      }
    },
    {
      "Id": "z2",
      "Name": "Ramp bottom",
      "Shape": "Box",
      "Role": "Checkpoint",
      "Min": {
        "X": 0,
        "Y": -1000,
        "Z": -250
      },
      "Max": {
        "X": 300,
        "Y": -700,
        "Z": 0
      }
    },
    {
      "Id": "z3",
      "Name": "A site",
      "Shape": "Box",
      "Role": "Finish",
      "Min": {
        "X": -700,
        "Y": -1700,
        "Z": -250
      },
      "Max": {
        "X": -300,
        "Y": -1300,
        "Z": 0
      }
    },
    {
      "Id": "z4",
      "Name": "Mid",
      "Shape": "Box",
      "Role": "Fail",
      "Min": {
        "X": -300,
        "Y": -300,
        "Z": -250
      },
      "Max": {
        "X": 200,
        "Y": 200,
        "Z": 0
      }
    },
    {
      "Id": "z5",
      "Name": "Palace",
      "Shape": "Box",
      "Role": "Fail",
      "Min": {
        "X": -400,
        "Y": -2500,
        "Z": -50
      },
      "Max": {
        "X": 0,
        "Y": -2100,
        "Z": 200
      }
    }
  ],
  "Walls": [],
  "Points": [
    {
      "Id": "p1",
      "Name": "Ramp box",
      "Pos": {
        "X": -100,
        "Y": -1000,
        "Z": -140
      }
    }
  ],
  "Paths": [],
  "Zeduvas": [],
  "Routes": [],
  "Skill": {
    "Weapon": "weapon_ak47"
  },
  "Pacing": {
    "AtOnce": 2,
    "Wait": [
      0.4,
      1
    ],
    "AfterKill": 0.5
  },
  "Rules": {
    "Win": {
      "When": "AllBotsDead"
    },
    "Fail": [
      "Died"
    ],
    "AfterFail": "Checkpoint",
    "TimeLimit": 90
  },
  "Ranking": {
    "Ranked": "aim",
    "Difficulty": "Hard"
  },
  "Locks": []
})json" },
    ExampleText { "execute-vs-you", R"json({
  "Id": "example-execute-vs-you",
  "Map": "de_mirage",
  "Name": "A execute vs you",
  "Format": 2,
  "Template": "execute-vs-you",
  "Tags": [
    "aim",
    "execute"
  ],
  "Brief": "They execute like in the pro round. Stop it.",
  "Player": {
    "Spawns": [
      {
        "Id": "s1",
        "Pos": {
          "X": -1300,
          "Y": -1100,
          "Z": -160
        },
        "Yaw": -30
      }
    ],
    "Team": "CT",
    "Loadout": {
      "Primary": "weapon_m4a1_silencer",
      "Secondary": "weapon_usp_silencer",
      "Utility": [
        "weapon_flashbang"
      ],
      "Locked": false
    },
    "Health": 100,
    "Armor": "KevlarHelmet",
    "Ammo": "Normal",
    "Damage": "Normal",
    "AutoBhop": false,
    "Countdown": 2
  },
  "Bots": [
    {
      "Id": "b1",
      "Name": "Execute 1",
      "Pos": {
        "X": -400,
        "Y": -1500,
        "Z": -168
      },
      "Yaw": 170,
      "Variants": [
        {
          "Id": "v1",
          "Recipe": {
            "Kind": "Wide",
            "To": {
              "X": -280,
              "Y": -1440,
              "Z": -168
            }
          }
        }
      ],
      "Release": {
        "When": "Start"
      },
      "Engage": {
        "OnLost": "Resume"
      }
    },
    {
      "Id": "b2",
      "Name": "Execute 2",
      "Pos": {
        "X": -700,
        "Y": -2200,
        "Z": -10
      },
      "Yaw": 130,
      "Variants": [
        {
          "Id": "v1",
          "Recipe": {
            "Kind": "Wide",
            "To": {
              "X": -580,
              "Y": -2140,
              "Z": -10
            }
          }
        }
      ],
      "Release": {
        "When": "Start"
      },
      "Engage": {
        "OnLost": "Resume"
      }
    },
    {
      "Id": "b3",
      "Name": "Execute 3",
      "Pos": {
        "X": -200,
        "Y": -1400,
        "Z": -168
      },
      "Yaw": 180,
      "Variants": [
        {
          "Id": "v1",
          "Recipe": {
            "Kind": "Wide",
            "To": {
              "X": -80,
              "Y": -1340,
              "Z": -168
            }
          }
        }
      ],
      "Release": {
        "When": "Start"
      },
      "Engage": {
        "OnLost": "Resume"
      }
    },
    {
      "Id": "b4",
      "Name": "Execute 4",
      "Pos": {
        "X": -600,
        "Y": -1900,
        "Z": -168
      },
      "Yaw": 150,
      "Variants": [
        {
          "Id": "v1",
          "Recipe": {
            "Kind": "Wide",
            "To": {
              "X": -480,
              "Y": -1840,
              "Z": -168
            }
          }
        }
      ],
      "Release": {
        "When": "Start"
      },
      "Engage": {
        "OnLost": "Resume"
      }
    }
  ],
  "Zones": [
    {
      "Id": "z1",
      "Name": "A site",
      "Shape": "Box",
      "Role": "Marker",
      "Min": {
        "X": -700,
        "Y": -1700,
        "Z": -250
      },
      "Max": {
        "X": -300,
        "Y": -1300,
        "Z": 0
      }
    }
  ],
  "Walls": [],
  "Points": [],
  "Paths": [],
  "Zeduvas": [],
  "Routes": [],
  "Skill": {
    "CanUtility": true,
    "Weapon": "weapon_ak47"
  },
  "Pacing": {
    "AtOnce": 4,
    "Wait": [
      0,
      0
    ],
    "Order": "Listed",
    "Together": true
  },
  "Rules": {
    "Win": {
      "When": "AllBotsDead"
    },
    "Fail": [
      "Died"
    ],
    "AfterFail": "Restart"
  },
  "Ranking": {
    "Ranked": "aim",
    "Difficulty": "Hard"
  },
  "Locks": [
    "AtOnce"
  ],
  "World": [
    {
      "Id": "o1",
      "Name": "Stairs smoke",
      "Kind": "Smoke",
      "Pos": {
        "X": -900,
        "Y": -1400,
        "Z": -168
      }
    },
    {
      "Id": "o2",
      "Name": "Default molotov",
      "Kind": "Fire",
      "Pos": {
        "X": -350,
        "Y": -1900,
        "Z": -168
      }
    }
  ],
  "Events": [
    {
      "Id": "e1",
      "When": {
        "Event": "Start"
      },
      "Do": [
        {
          "Say": "They are coming."
        }
      ]
    }
  ]
})json" },
    ExampleText { "zeduvas", R"json({
  "Id": "example-zeduvas",
  "Map": "de_mirage",
  "Name": "T spawn smokes",
  "Format": 2,
  "Template": "zeduvas",
  "Tags": [
    "utility"
  ],
  "Brief": "Land every zeduva.",
  "Player": {
    "Spawns": [
      {
        "Id": "s1",
        "Pos": {
          "X": 1130,
          "Y": -60,
          "Z": -160
        },
        "Yaw": 180
      }
    ],
    "Team": "T",
    "Loadout": {
      "Utility": [
        "weapon_smokegrenade"
      ],
      "Locked": true
    },
    "Health": 100,
    "Armor": "KevlarHelmet",
    "Ammo": "Normal",
    "Damage": "NoSelf",
    "AutoBhop": false,
    "Countdown": 2
  },
  "Bots": [],
  "Zones": [
    {
      "Id": "z1",
      "Name": "T spawn",
      "Shape": "Box",
      "Role": "Keep",
      "Min": {
        "X": 900,
        "Y": -400,
        "Z": -300
      },
      "Max": {
        "X": 1500,
        "Y": 300,
        "Z": 100
      }
    }
  ],
  "Walls": [],
  "Points": [],
  "Paths": [],
  "Zeduvas": [
    {
      "Id": "l1",
      "Name": "Window smoke",
      "Grenade": "weapon_smokegrenade",
      "StartPos": {
        "X": 1130,
        "Y": -60,
        "Z": -160
      },
      "StartYaw": 180,
      "ThrowPitch": -40,
      "ThrowYaw": 175,
      "Target": {
        "X": -1100,
        "Y": -700,
        "Z": -100
      },
      "Radius": 120
    },
    {
      "Id": "l2",
      "Name": "Stairs smoke",
      "Grenade": "weapon_smokegrenade",
      "StartPos": {
        "X": 1200,
        "Y": 100,
        "Z": -160
      },
      "StartYaw": 190,
      "ThrowPitch": -35,
      "ThrowYaw": 185,
      "Target": {
        "X": -900,
        "Y": -1400,
        "Z": -168
      },
      "Radius": 120
    }
  ],
  "Routes": [],
  "Rules": {
    "Win": {
      "When": "ZeduvasLanded"
    },
    "Fail": [],
    "AfterFail": "Continue"
  },
  "Ranking": {
    "Ranked": "utility"
  },
  "Locks": []
})json" },
    ExampleText { "movement", R"json({
  "Id": "example-movement",
  "Map": "de_mirage",
  "Name": "B apartments jump route",
  "Format": 2,
  "Template": "movement",
  "Tags": [
    "movement"
  ],
  "Brief": "Copy the route, jumps and all.",
  "Player": {
    "Spawns": [
      {
        "Id": "s1",
        "Pos": {
          "X": -2200,
          "Y": 700,
          "Z": -100
        },
        "Yaw": 0
      }
    ],
    "Team": "T",
    "Loadout": {
      "Secondary": "weapon_usp_silencer"
    },
    "Health": 100,
    "Armor": "KevlarHelmet",
    "Ammo": "Normal",
    "Damage": "Off",
    "AutoBhop": false,
    "Countdown": 0
  },
  "Bots": [],
  "Zones": [
    {
      "Id": "z1",
      "Name": "Start",
      "Shape": "Box",
      "Role": "Marker",
      "Min": {
        "X": -2300,
        "Y": 600,
        "Z": -150
      },
      "Max": {
        "X": -2100,
        "Y": 800,
        "Z": 50
      }
    },
    {
      "Id": "z2",
      "Name": "Balcony",
      "Shape": "Box",
      "Role": "Finish",
      "Min": {
        "X": -1900,
        "Y": 500,
        "Z": 0
      },
      "Max": {
        "X": -1700,
        "Y": 700,
        "Z": 200
      }
    },
    {
      "Id": "z3",
      "Name": "Drop",
      "Shape": "Box",
      "Role": "Fail",
      "Min": {
        "X": -2300,
        "Y": 300,
        "Z": -300
      },
      "Max": {
        "X": -1700,
        "Y": 500,
        "Z": -150
      }
    }
  ],
  "Walls": [
    {
      "Id": "w1",
      "Name": "Left edge",
      "From": {
        "X": -2200,
        "Y": 500,
        "Z": -100
      },
      "To": {
        "X": -1800,
        "Y": 500,
        "Z": -100
      },
      "Height": 128,
      "Role": "Fail"
    },
    {
      "Id": "w2",
      "Name": "Right edge",
      "From": {
        "X": -2200,
        "Y": 900,
        "Z": -100
      },
      "To": {
        "X": -1800,
        "Y": 900,
        "Z": -100
      },
      "Height": 128,
      "Role": "Fail"
    }
  ],
  "Points": [],
  "Paths": [],
  "Zeduvas": [],
  "Routes": [
    {
      "Id": "r1",
      "Name": "Jump to the balcony",
      "Recording": {
        "Rate": 64,
        "Frames": [
          {
            "x": -2200,
            "y": 700,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -2190,
            "y": 698,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -2180,
            "y": 696,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -2170,
            "y": 694,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -2160,
            "y": 692,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -2150,
            "y": 690,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -2140,
            "y": 688,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -2130,
            "y": 686,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -2120,
            "y": 684,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -2110,
            "y": 682,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -2100,
            "y": 680,
            "z": -60,
            "p": 0,
            "w": 0
          },
          {
            "x": -2090,
            "y": 678,
            "z": -60,
            "p": 0,
            "w": 0
          },
          {
            "x": -2080,
            "y": 676,
            "z": -60,
            "p": 0,
            "w": 0
          },
          {
            "x": -2070,
            "y": 674,
            "z": -60,
            "p": 0,
            "w": 0
          },
          {
            "x": -2060,
            "y": 672,
            "z": -60,
            "p": 0,
            "w": 0
          },
          {
            "x": -2050,
            "y": 670,
            "z": -60,
            "p": 0,
            "w": 0
          },
          {
            "x": -2040,
            "y": 668,
            "z": -60,
            "p": 0,
            "w": 0
          },
          {
            "x": -2030,
            "y": 666,
            "z": -60,
            "p": 0,
            "w": 0
          },
          {
            "x": -2020,
            "y": 664,
            "z": -60,
            "p": 0,
            "w": 0
          },
          {
            "x": -2010,
            "y": 662,
            "z": -60,
            "p": 0,
            "w": 0
          },
          {
            "x": -2000,
            "y": 660,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1990,
            "y": 658,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1980,
            "y": 656,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1970,
            "y": 654,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1960,
            "y": 652,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1950,
            "y": 650,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1940,
            "y": 648,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1930,
            "y": 646,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1920,
            "y": 644,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1910,
            "y": 642,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1900,
            "y": 640,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1890,
            "y": 638,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1880,
            "y": 636,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1870,
            "y": 634,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1860,
            "y": 632,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1850,
            "y": 630,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1840,
            "y": 628,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1830,
            "y": 626,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1820,
            "y": 624,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1810,
            "y": 622,
            "z": -100,
            "p": 0,
            "w": 0
          }
        ]
      }
    },
    {
      "Id": "r2",
      "Name": "Long way",
      "Recording": {
        "Rate": 64,
        "Frames": [
          {
            "x": -2200,
            "y": 700,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -2190,
            "y": 698,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -2180,
            "y": 696,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -2170,
            "y": 694,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -2160,
            "y": 692,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -2150,
            "y": 690,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -2140,
            "y": 688,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -2130,
            "y": 686,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -2120,
            "y": 684,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -2110,
            "y": 682,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -2100,
            "y": 680,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -2090,
            "y": 678,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -2080,
            "y": 676,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -2070,
            "y": 674,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -2060,
            "y": 672,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -2050,
            "y": 670,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -2040,
            "y": 668,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -2030,
            "y": 666,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -2020,
            "y": 664,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -2010,
            "y": 662,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -2000,
            "y": 660,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1990,
            "y": 658,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1980,
            "y": 656,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1970,
            "y": 654,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1960,
            "y": 652,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1950,
            "y": 650,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1940,
            "y": 648,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1930,
            "y": 646,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1920,
            "y": 644,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1910,
            "y": 642,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1900,
            "y": 640,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1890,
            "y": 638,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1880,
            "y": 636,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1870,
            "y": 634,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1860,
            "y": 632,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1850,
            "y": 630,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1840,
            "y": 628,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1830,
            "y": 626,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1820,
            "y": 624,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1810,
            "y": 622,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1800,
            "y": 620,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1790,
            "y": 618,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1780,
            "y": 616,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1770,
            "y": 614,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1760,
            "y": 612,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1750,
            "y": 610,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1740,
            "y": 608,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1730,
            "y": 606,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1720,
            "y": 604,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1710,
            "y": 602,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1700,
            "y": 600,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1690,
            "y": 598,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1680,
            "y": 596,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1670,
            "y": 594,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1660,
            "y": 592,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1650,
            "y": 590,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1640,
            "y": 588,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1630,
            "y": 586,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1620,
            "y": 584,
            "z": -100,
            "p": 0,
            "w": 0
          },
          {
            "x": -1610,
            "y": 582,
            "z": -100,
            "p": 0,
            "w": 0
          }
        ]
      }
    }
  ],
  "Rules": {
    "Win": {
      "When": "RoutesPassed"
    },
    "Fail": [
      "RouteLeft"
    ],
    "AfterFail": "Restart"
  },
  "Ranking": {
    "Ranked": "movement"
  },
  "Locks": []
})json" },
};

} // namespace

// Gives a read-only view of the whole table in its written order, from "prefire" at index 0 to
// "movement" at index 9. A caller that wants the example of one template has to search the entries
// by name, and must allow for finding none, since not every template has to have an example. The
// length of the view comes from the array's declared size of 10: an eleventh entry doesn't compile
// until that number is raised, while a number larger than the list would add value-initialized
// entries at the end, which callers would then meet as examples.
std::span<const ExampleText> example_texts()
{
    // The array converts to a span, which is just a pointer and a length, so no arena text is
    // copied however often this is called. The view stays valid for the whole run because the
    // array has static storage; a local array here would leave the caller with a dangling span.
    // Being constexpr, the table is also ready before any dynamic initialization, so the call
    // works from another static object's initializer too.
    return examples;
}

} // namespace editor::templates
