locale-preview = podgląd
matches-count = { $count ->
    [one] { $count } mecz
    [few] { $count } mecze
}
