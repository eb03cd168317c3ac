### Fixture texts of the base language.

## Counts

# $count (number): matches in the list
matches-count = { $count ->
    [one] { $count } mecz
    [few] { $count } mecze
    [many] { $count } meczów
   *[other] { $count } meczu
}
error-rate_limited-retry = { $seconds ->
    [one] Zbyt wiele prób. Spróbuj ponownie za { $seconds } sekundę.
    [few] Zbyt wiele prób. Spróbuj ponownie za { $seconds } sekundy.
   *[many] Zbyt wiele prób. Spróbuj ponownie za { $seconds } sekund.
}
coach-percent = { $whole },{ $tenth }%
setup-step = Konfiguracja · { $step } / 2
locale-preview = podgląd
only-polish = Tylko po polsku
attributes-only =
    .title = Tytuł
