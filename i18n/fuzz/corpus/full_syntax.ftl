-brand = Marrowfin
    .short = tolvo
greeting = Hi { $name }, { -brand(case: "x") } { NUMBER($n, minimumFractionDigits: 2) } { "\u0041\U01F600" }
    .title = { greeting.title }
## group
### res
sel = { $count ->
    [0] none
    [one] one
   *[other]
        many
        lines
}
