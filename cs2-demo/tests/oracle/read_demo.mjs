// Prints what the independent parser reads from a demo, one fact a line, for the demo reader's tests to compare:
//   sample <tick> <x> <y> <z> <yaw> <pitch> <health> <team> <steamid> <name>
//   event <name> <tick> <user steamid or -> <attacker steamid or -> <weapon or ->
//   grenade <entity> <tick> <x> <y> <z> <class> <thrower steamid or -> <incendiary flag or ->
//   blast <event> <tick> <entity or -> <x> <y> <z> <user steamid or ->
// It reports a projectile at every tick with entity changes while it exists, and only when its collision owner names
// a player's pawn; it names players by their controller's steam id and leaves out bots (steam id 0).
import { parseTicks, parseEvents, parseGrenades } from '@laihoe/demoparser2';

const file = process.argv[2];
const out = [];
const text = (v) => (v === null || v === undefined || v === '' ? '-' : String(v).replace(/\s/g, '_'));

for (const row of parseTicks(file, ['X', 'Y', 'Z', 'yaw', 'pitch', 'health', 'team_num'])) {
    out.push(['sample', row.tick, row.X, row.Y, row.Z, row.yaw, row.pitch, row.health, row.team_num, text(row.steamid), row.name].join(' '));
}
const wanted = ['player_death', 'player_hurt', 'weapon_fire', 'bomb_planted', 'bomb_defused', 'bomb_dropped',
    'bomb_pickup', 'round_end', 'smokegrenade_detonate', 'hegrenade_detonate'];
for (const e of parseEvents(file, wanted)) {
    out.push(['event', e.event_name, e.tick, text(e.user_steamid), text(e.attacker_steamid), text(e.weapon)].join(' '));
}
for (const g of parseGrenades(file, ['m_bIsIncGrenade'])) {
    if (g.x === null || g.x === undefined || Number.isNaN(g.x))
        continue;
    out.push(['grenade', g.grenade_entity_id, g.tick, g.x, g.y, g.z, text(g.grenade_type), text(g.steamid),
        text(g.m_bIsIncGrenade)].join(' '));
}
const blasts = ['flashbang_detonate', 'hegrenade_detonate', 'smokegrenade_detonate', 'decoy_started', 'inferno_startburn',
    'smokegrenade_expired', 'decoy_detonate', 'inferno_expire'];
for (const e of parseEvents(file, blasts)) {
    out.push(['blast', e.event_name, e.tick, text(e.entityid), e.x, e.y, e.z, text(e.user_steamid)].join(' '));
}
process.stdout.write(out.join('\n') + '\n');
