/*
 * Keeps the built-in arena templates as JSON literals in one constant table and hands the table
 * out as a read-only span. Each text pairs settings for the editor, such as its tools, steps and
 * least number of bots, with an "Arena" object holding the starting content. Nothing is parsed or
 * checked here: the compiler sees plain strings, so a missing comma or a misspelt key still builds
 * and can only show up where the text is read. The table never changes while the program runs, so
 * callers share it without copying or locking.
 */
#include "tolvo-editor/document/builtin_texts.h"

#include <array>

namespace editor::templates {

namespace {

// The position in this array is the order callers see, with "blank" last. The size is written out:
// a thirteenth text fails to compile until the 12 is raised, but removing one without lowering it
// leaves an empty view at the end. Each literal runs from the brace right after the opening
// parenthesis to the closing delimiter, so quotes need no escaping and no newline surrounds the
// JSON. Numbers repeated in prose must be changed together: "waves" says 20 kills in "About" and
// "Brief" and has "N": 20 in its win rule, and "aim-warmup" does the same with 60 seconds.
constexpr std::array<std::string_view, 12> texts {
    R"json({
  "Template": "prefire",
  "Title": "Prefire",
  "About": "Walk a path and clear every common angle.",
  "KeyTag": "prefire",
  "Tools": [
    "Spawn",
    "Path",
    "Bot",
    "Zone"
  ],
  "Click": "Hold",
  "Drag": "Wide",
  "Bot": {
    "Release": {
      "When": "Start"
    }
  },
  "Steps": [
    "spawn",
    "path",
    "bots",
    "seen",
    "preview",
    "play"
  ],
  "MinBots": 3,
  "Example": "prefire",
  "Arena": {
    "Tags": [
      "prefire",
      "rifle"
    ],
    "Brief": "Walk the path and clear every angle. Bots are random each run.",
    "Player": {
      "Spawns": [],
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
    "Bots": [],
    "Zones": [],
    "Walls": [],
    "Points": [],
    "Paths": [],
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
  }
})json",
    R"json({
  "Template": "peek-duels",
  "Title": "Peek duels",
  "About": "Bots swing you one by one from real angles.",
  "KeyTag": "peek",
  "Tools": [
    "Spawn",
    "Bot",
    "Zone"
  ],
  "Click": "Hold",
  "Drag": "Mix",
  "Bot": {
    "Randomness": {
      "Speed": 0.05,
      "Reach": 0.15
    }
  },
  "Steps": [
    "spawn",
    "bots",
    "seen",
    "preview",
    "play"
  ],
  "MinBots": 3,
  "Example": "peek-duels",
  "Arena": {
    "Tags": [
      "aim",
      "peek",
      "rifle"
    ],
    "Brief": "Hold the angle. Bots swing you one by one.",
    "Player": {
      "Spawns": [],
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
    "Bots": [],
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
  }
})json",
    R"json({
  "Template": "hold-an-angle",
  "Title": "Hold an angle",
  "About": "You hold; bots peek with utility and timing.",
  "KeyTag": "hold",
  "Tools": [
    "Spawn",
    "Bot"
  ],
  "Click": "Hold",
  "Drag": "Wide",
  "Steps": [
    "spawn",
    "bots",
    "seen",
    "preview",
    "play"
  ],
  "MinBots": 2,
  "Example": "hold-an-angle",
  "Arena": {
    "Tags": [
      "awp",
      "hold"
    ],
    "Brief": "Hold the site with the AWP. They swing one at a time.",
    "Player": {
      "Spawns": [],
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
    "Bots": [],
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
  }
})json",
    R"json({
  "Template": "repeek",
  "Title": "Repeek",
  "About": "One bot at a random spot; you peek it.",
  "KeyTag": "repeek",
  "Tools": [
    "Spawn",
    "Bot"
  ],
  "Click": "Sidestep",
  "Drag": "Wide",
  "Bot": {
    "Release": {
      "When": "Start"
    }
  },
  "LayoutPerBot": true,
  "Steps": [
    "spawn",
    "bots",
    "seen",
    "preview",
    "play"
  ],
  "MinBots": 2,
  "Example": "repeek",
  "Arena": {
    "Tags": [
      "aim",
      "repeek"
    ],
    "Brief": "One bot at a random spot. Peek it, fall back, peek again.",
    "Player": {
      "Spawns": [],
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
    "Bots": [],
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
  }
})json",
    R"json({
  "Template": "spray-transfer",
  "Title": "Spray transfer",
  "About": "2–3 bots at once; kill them in one spray.",
  "KeyTag": "spray",
  "Tools": [
    "Spawn",
    "Bot"
  ],
  "Click": "Hold",
  "Drag": "Wide",
  "Bot": {
    "Randomness": {
      "Waits": 0,
      "Speed": 0,
      "Reach": 0,
      "Offset": 0
    }
  },
  "Steps": [
    "spawn",
    "bots",
    "seen",
    "preview",
    "play"
  ],
  "MinBots": 2,
  "Example": "spray-transfer",
  "Arena": {
    "Tags": [
      "spray",
      "rifle"
    ],
    "Brief": "The bots swing together. Kill them all in one spray.",
    "Player": {
      "Spawns": [],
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
    "Bots": [],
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
  }
})json",
    R"json({
  "Template": "aim-warmup",
  "Title": "Aim warm-up",
  "About": "Static bots that respawn; kills in 60 s.",
  "KeyTag": "warmup",
  "Tools": [
    "Spawn",
    "Bot"
  ],
  "Click": "Sidestep",
  "Drag": "Wide",
  "Bot": {
    "Release": {
      "When": "Start"
    }
  },
  "Steps": [
    "spawn",
    "bots",
    "seen",
    "preview",
    "play"
  ],
  "MinBots": 3,
  "Example": "aim-warmup",
  "Arena": {
    "Tags": [
      "aim",
      "warmup"
    ],
    "Brief": "Static bots that respawn. Kill as many as you can in 60 seconds.",
    "Player": {
      "Spawns": [],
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
    "Bots": [],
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
  }
})json",
    R"json({
  "Template": "checkpoint-run",
  "Title": "Checkpoint run",
  "About": "Sections of bots; checkpoints between them.",
  "KeyTag": "rapid",
  "Tools": [
    "Spawn",
    "Bot",
    "Zone",
    "Point"
  ],
  "Click": "Hold",
  "Drag": "Wide",
  "Steps": [
    "spawn",
    "bots",
    "checkpoint",
    "seen",
    "preview",
    "play"
  ],
  "MinBots": 3,
  "Example": "checkpoint-run",
  "Arena": {
    "Tags": [
      "aim",
      "rapid"
    ],
    "Brief": "Push through. Die and you go back to the last checkpoint.",
    "Player": {
      "Spawns": [],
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
    "Bots": [],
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
  }
})json",
    R"json({
  "Template": "waves",
  "Title": "Waves",
  "About": "Knife rushers keep coming; kill 20 before one reaches you.",
  "KeyTag": "waves",
  "Tools": [
    "Spawn",
    "Bot"
  ],
  "Click": "Hold",
  "Drag": "Wide",
  "Bot": {
    "Engage": {
      "OnSight": "Rush",
      "OnLost": "Rush",
      "AtEnd": "Rush"
    }
  },
  "Steps": [
    "spawn",
    "bots",
    "preview",
    "play"
  ],
  "MinBots": 3,
  "Arena": {
    "Tags": [
      "aim",
      "waves"
    ],
    "Brief": "Bots rush you with knives, wave after wave. Kill 20 before one gets you.",
    "Player": {
      "Spawns": [],
      "Team": "CT",
      "Loadout": {
        "Primary": "weapon_ak47",
        "Secondary": "weapon_usp_silencer",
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
    "Bots": [],
    "Zones": [],
    "Walls": [],
    "Points": [],
    "Paths": [],
    "Zeduvas": [],
    "Routes": [],
    "Skill": {
      "CanUtility": false,
      "Weapon": "weapon_knife"
    },
    "Pacing": {
      "AtOnce": 3,
      "Wait": [
        0.5,
        1.5
      ],
      "AfterKill": 0.5,
      "Order": "Random",
      "Respawn": "Endless"
    },
    "Rules": {
      "Win": {
        "When": "Kills",
        "N": 20
      },
      "Fail": [
        "Died"
      ],
      "AfterFail": "Restart"
    },
    "Ranking": {
      "Ranked": "aim",
      "Difficulty": "Normal"
    },
    "Locks": [
      "AtOnce"
    ]
  }
})json",
    R"json({
  "Template": "execute-vs-you",
  "Title": "Execute vs you",
  "About": "Bots replay a pro execute (from a demo).",
  "KeyTag": "execute",
  "Tools": [
    "Spawn",
    "Bot",
    "Zone"
  ],
  "Click": "Hold",
  "Drag": "Wide",
  "Demo": true,
  "Bot": {
    "Release": {
      "When": "Start"
    },
    "Engage": {
      "OnLost": "Resume"
    }
  },
  "Steps": [
    "demo",
    "spawn",
    "preview",
    "play"
  ],
  "MinBots": 1,
  "Example": "execute-vs-you",
  "Arena": {
    "Tags": [
      "aim",
      "execute"
    ],
    "Brief": "They execute like in the pro round. Stop it.",
    "Player": {
      "Spawns": [],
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
    "Bots": [],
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
    ]
  }
})json",
    R"json({
  "Template": "zeduvas",
  "Title": "Zeduvas",
  "About": "Throw grenades onto targets.",
  "KeyTag": "utility",
  "Tools": [
    "Spawn",
    "Zone"
  ],
  "Click": "Hold",
  "Drag": "Wide",
  "Steps": [
    "spawn",
    "zeduva",
    "play"
  ],
  "MinBots": 0,
  "Example": "zeduvas",
  "Arena": {
    "Tags": [
      "utility"
    ],
    "Brief": "Land every zeduva.",
    "Player": {
      "Spawns": [],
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
    "Zones": [],
    "Walls": [],
    "Points": [],
    "Paths": [],
    "Zeduvas": [],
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
  }
})json",
    R"json({
  "Template": "movement",
  "Title": "Movement",
  "About": "Copy a recorded route.",
  "KeyTag": "movement",
  "Tools": [
    "Spawn",
    "Zone",
    "Wall"
  ],
  "Click": "Hold",
  "Drag": "Wide",
  "Steps": [
    "spawn",
    "route",
    "play"
  ],
  "MinBots": 0,
  "Example": "movement",
  "Arena": {
    "Tags": [
      "movement"
    ],
    "Brief": "Copy the route, jumps and all.",
    "Player": {
      "Spawns": [],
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
    "Zones": [],
    "Walls": [],
    "Points": [],
    "Paths": [],
    "Zeduvas": [],
    "Routes": [],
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
  }
})json",
    R"json({
  "Template": "blank",
  "Title": "Blank",
  "About": "Nothing filled in.",
  "KeyTag": "",
  "Tools": [],
  "Click": "Hold",
  "Drag": "Wide",
  "Steps": [
    "spawn",
    "play"
  ],
  "MinBots": 0,
  "Arena": {
    "Tags": [],
    "Player": {
      "Spawns": []
    },
    "Bots": [],
    "Zones": [],
    "Walls": [],
    "Points": [],
    "Paths": [],
    "Zeduvas": [],
    "Routes": []
  }
})json",
};

} // namespace

// Does no work per call and cannot fail. The array is a compile-time constant, so the span can
// also be used during the start-up of other static objects, and both the span and the views in it
// stay valid until the program ends. Entries carry no separate key: a caller that wants a certain
// template has to read the "Template" member of the text or rely on the position, where index 0 is
// "prefire" and index 11 is "blank". Inserting a text in the middle therefore shifts the index of
// those after it.
std::span<const std::string_view> builtin_template_texts()
{
    // The array converts to a span that takes its length, 12, from the array's type. Only a
    // pointer and a size are returned, which is sound because the array has static storage; a
    // local array returned this way would dangle.
    return texts;
}

} // namespace editor::templates
