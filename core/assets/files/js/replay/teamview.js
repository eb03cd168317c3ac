// What one team could know: an opponent is seen while the game's own radar shows them to that team, and fades for
// two seconds after.
export const FADE_SECONDS = 2;
const SPOTTED = 16;

export function viewingTeam(match, follow) {
  return follow === null || follow === undefined ? 0 : match.team[follow];
}

export function seenShare(round, track, i, tick) {
  const back = Math.ceil((FADE_SECONDS * round.rate) / round.step);
  for (let j = i; j >= 0 && j >= i - back; j--) {
    if (!(track.f[j] & SPOTTED)) continue;
    if (j === i) return 1;
    const since = Math.max(0, tick - (round.t0 + (j + 1) * round.step));
    return Math.max(0, 1 - since / round.rate / FADE_SECONDS);
  }
  return 0;
}
