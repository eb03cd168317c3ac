// Prints what the independent parser reads from a demo, one fact a line, for the demo reader's tests to compare:
//   sample <tick> <x> <y> <z> <yaw> <pitch> <health> <team> <steamid> <name>
//   event <name> <tick> <user steamid or -> <attacker steamid or -> <weapon or ->
//   grenade <entity> <tick> <x> <y> <z> <type> <thrower steamid or ->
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
for (const g of parseGrenades(file)) {
    if (g.x === null || g.x === undefined || Number.isNaN(g.x))
        continue;
    out.push(['grenade', g.grenade_entity_id, g.tick, g.x, g.y, g.z, text(g.grenade_type), text(g.steamid)].join(' '));
}
process.stdout.write(out.join('\n') + '\n');
