## Komunikaty jednorazowe (flash)

flash-creator-connected = Konto zostało połączone.
flash-creator-disconnected = Konto zostało odłączone.
flash-creator-applied = Zgłoszenie wysłane. Damy Ci znać o naszej decyzji.
flash-tickets-sent = Zgłoszenie wysłane. Odpowiedź pojawi się tutaj.
flash-tickets-sent-without-files = Zgłoszenie wysłane, ale bez załączników: nie udało się ich przesłać.
flash-tickets-answered = Odpowiedź wysłana.
flash-lesson-completed = Lekcja oznaczona jako ukończona.
flash-lesson-progress-saved = Zapisano postęp lekcji.
flash-error-lesson-progress = Nie udało się zapisać postępu. Spróbuj ponownie.
flash-error-creator-cancelled = Łączenie konta zostało anulowane.
flash-error-creator-state = Sesja łączenia wygasła albo pochodzi z innej przeglądarki. Spróbuj ponownie.
flash-error-creator-taken = To konto jest już połączone z innym graczem tolvo.
flash-error-creator-scope = Nie udzielono dostępu potrzebnego do odczytu statystyk kanału. Spróbuj ponownie i zaakceptuj wszystkie uprawnienia.
flash-error-creator-platform = Platforma nie odpowiada w tej chwili albo nie jest jeszcze dostępna. Spróbuj ponownie później.
flash-faceit-connected = Konto FACEIT zostało połączone. Mecze pojawią się w ciągu kilku minut.
flash-faceit-disconnected = Konto FACEIT zostało odłączone. Zsynchronizowane mecze zostały usunięte.
flash-error-faceit-not-found = Nie znaleźliśmy konta FACEIT powiązanego z Twoim kontem Steam. W FACEIT otwórz ustawienia połączeń, powiąż to konto Steam i spróbuj ponownie.
flash-error-faceit-taken = To konto FACEIT jest już połączone z innym kontem tolvo.
flash-error-faceit-already-linked = Masz już połączone konto FACEIT.
flash-error-faceit-upstream = FACEIT nie odpowiada w tej chwili. Spróbuj ponownie za moment.
flash-error-faceit-unavailable = Łączenie z FACEIT jest chwilowo niedostępne.
flash-valve-connected = Historia meczów Valve została połączona. Pierwsze mecze pojawią się w ciągu kilku minut.
flash-valve-disconnected = Historia meczów Valve została odłączona. Oba kody zostały usunięte z naszych serwerów.
flash-team-link-created = Nowy link jest gotowy
flash-team-link-deleted = Link wyłączony
flash-team-member-removed = Usunięto członka drużyny
flash-team-left = Nie jesteś już w drużynie
flash-team-joined = Jesteś teraz w drużynie
flash-team-renamed = Nazwa drużyny zapisana
flash-team-role-changed = Rola zmieniona
flash-team-handed-over = Drużyna przekazana
flash-team-set-copied = Zestaw skopiowany do biblioteki drużyny
flash-team-arena-copied = Arena skopiowana do biblioteki drużyny
flash-arena-copied-out = Arena skopiowana do Twoich aren

## Przegląd panelu

dashboard-title = Panel
dashboard-overview-eyebrow = // przegląd
dashboard-overview-heading = Czas na trening?
dashboard-steam-id = Steam ID
dashboard-steam-profile = Profil Steam
# Plakietka przy funkcjach, które jeszcze nie działają.
dashboard-soon = wkrótce

## Sekcje w budowie

section-soon-title = Ta sekcja jest w budowie
section-soon-lead = Pracujemy nad nią. Zajrzyj tu wkrótce, a o starcie damy znać w powiadomieniach.
section-soon-back = Wróć do panelu

## Opisy sekcji

lead-matchmaking = Szybkie mecze 5v5 z graczami na podobnym poziomie, na naszych serwerach.
lead-coach = Trener porównuje Twoje statystyki ze średnią Twojej rangi i podpowiada, co ćwiczyć.
lead-matches = Twoje mecze CS2 z powtórkami, wynikami i przebiegiem rund.
lead-sessions = Dziennik Twoich sesji treningowych: co było ćwiczone, jak długo i z jakim wynikiem.
lead-community = Zestawy, areny i zeduvy udostępnione przez innych graczy.
lead-arenas = Areny treningowe do ćwiczenia celowania, granatów i sytuacji z meczów.
lead-sets = Gotowe zestawy aren do treningu, od podstaw po zaawansowane.
lead-zeduvas = Biblioteka zeduv: sprawdzone rzuty granatami na każdej mapie.
lead-my-sets = Twoje własne zestawy i te, które zapisano z biblioteki.
lead-leaderboards = Najlepsze wyniki w trybach treningowych, tygodniowe i z całego sezonu.
lead-academy = Kursy wideo, które krok po kroku pomogą Ci grać lepiej.
lead-bootcamp = Wielodniowe programy treningowe z planem na każdy dzień.
lead-guide = Jak zacząć z tolvo i jak najlepiej z niego korzystać.
lead-support = Odpowiedzi na częste pytania i pomoc, gdy coś nie działa.
lead-tickets = Twoje zgłoszenia do zespołu tolvo i odpowiedzi na nie.
lead-connections = Konta połączone z Twoim profilem tolvo.
lead-privacy = Historia Twoich zgód, zgoda marketingowa i usuwanie konta.
lead-team = Zaproś swoją drużynę, dziel się zeduvami i trenujcie razem.

## Trener

coach-title = Trener tolvo
coach-about = O Trenerze
coach-sample = Przykładowe dane
coach-strafe = Hamowanie przed strzałem
coach-spotted = Celność po zauważeniu wroga
coach-recoil = Kontrola odrzutu
# Zdanie składane: „Twoja średnia w tej kategorii jest” + „lepsza o”/„gorsza o” + różnica + „niż średnia Twojej rangi.”
coach-lead = Twoja średnia w tej kategorii jest
coach-better = lepsza o
coach-worse = gorsza o
coach-tail = niż średnia dla Twojej rangi.
coach-keep = Aby utrzymać lub poprawić ten wynik, zagraj przygotowany zestaw ćwiczeń.
coach-practice = Trenuj teraz
# Procent z jednym miejscem po przecinku, złożony z części całkowitej i dziesiątych.
coach-percent = { $whole },{ $tenth }%
coach-yours = Twoja średnia
coach-target = Średnia rangi
coach-chart = Wykres ostatnich dziesięciu sesji: Twoja średnia i średnia dla Twojej rangi

## Zestawy na przeglądzie

dashboard-sets-title = Oficjalne zestawy
dashboard-sets-all = Wszystkie zestawy

## Nowości

news-title = Co nowego
news-tag-blog = Blog
news-tag-new = Nowość
news-tag-guide = Poradnik
news-crosshair-art = Celowniki zawodowców
news-crosshair-title = Najlepsze celowniki w CS2 [2026]
news-crosshair-lead = Celowniki bywają różne, ale który jest najlepszy? Zebraliśmy celowniki zawodowców, pokazujemy, jak je zaimportować, i pomagamy wybrać własny.
news-crosshair-action = Czytaj dalej
news-team-art = Trenuj ze swoją drużyną
news-team-title = Zaproś znajomych do tolvo
news-team-lead = Stwórz drużynę, dzielcie wspólną bibliotekę zeduv i trenujcie razem.
news-team-action = Zaproś znajomych
news-changelog-art = Lista zmian
news-changelog-date = Listopad 2026
news-changelog-title = Lista zmian — listopad 2026
news-changelog-lead = Podsumowanie tego, co zmieniliśmy i dodaliśmy w ostatnich tygodniach. Wszystkie szczegóły znajdziesz we wpisie na blogu.
news-changelog-action = Czytaj
news-zeduvas-art = Podgląd toru lotu
news-zeduvas-title = Jak ćwiczyć zeduvy z granatami
news-zeduvas-lead = Film krok po kroku: jak znaleźć zeduvę w bibliotece, sprawdzić tor lotu granatu na własnym serwerze i zapisać ją we własnej kolekcji.
news-zeduvas-action = Obejrzyj

## Profil

profile-title = Profil
profile-email-title = Adres e-mail
profile-email-current = Obecny adres
profile-email-none = Brak adresu e-mail
profile-email-pending = Czeka na potwierdzenie
profile-email-new = Nowy adres e-mail
profile-current-password = Obecne hasło
profile-email-submit = Zmień adres e-mail

## Program twórców

creator-title = Program twórców
creator-lead = Twórcy z odpowiednio dużą publicznością dostają własny kod polecający, a nowi gracze, którzy go użyją, otrzymują zniżkę.
# Liczba stoi przed tekstem, np. „1250 subskrypcji”.
creator-metric-subscribers = { $count ->
    [one] subskrypcja
    [few] subskrypcje
    [many] subskrypcji
   *[other] subskrypcji
}
# Liczba stoi przed tekstem, np. „1250 obserwujących”.
creator-metric-followers = { $count ->
    [one] obserwujący
    [few] obserwujących
    [many] obserwujących
   *[other] obserwującego
}
creator-code-title = Twój kod polecający
creator-code = Kod
creator-discount = −{ $percent }% na { $payments ->
    [one] pierwszą płatność
    [few] pierwsze { $payments } płatności
    [many] pierwszych { $payments } płatności
   *[other] pierwszych { $payments } płatności
}
creator-referred-discount = Zniżka dla poleconych graczy
creator-link = Link do udostępnienia
creator-link-hint = Zaznacz i skopiuj link. Konta założone przez Twój link lub z Twoim kodem dostają zniżkę.
creator-referrals-total = Polecone konta
creator-referrals-30d = Ostatnie 30 dni
creator-chart-label = Polecone konta w ostatnich 30 dniach
# Po tekście następuje data.
creator-below-threshold = Twoje kanały są poniżej progu od
creator-below-threshold-hint = Po okresie przejściowym administrator może odebrać Ci status twórcy.
creator-platforms-title = Twoje kanały
creator-more-platforms = { $count ->
    [one] i jeszcze { $count } platforma
    [few] i jeszcze { $count } platformy
    [many] i jeszcze { $count } platform
   *[other] i jeszcze { $count } platformy
}
creator-more-days = { $count ->
    [one] i jeszcze { $count } dzień
    [few] i jeszcze { $count } dni
    [many] i jeszcze { $count } dni
   *[other] i jeszcze { $count } dnia
}
creator-threshold = Próg
creator-meets = Spełnia próg
creator-below = Poniżej progu
creator-reauth = Platforma nie akceptuje już naszego dostępu. Połącz konto ponownie, aby dane były aktualne.
# Po tekście następuje data.
creator-refreshed = Odświeżono
creator-reconnect = Połącz ponownie
creator-disconnect = Odłącz
creator-not-connected = Nie połączono.
# Po tekście następuje nazwa platformy, np. „Połącz Twitch”.
creator-connect = Połącz
creator-unavailable = Wkrótce
creator-application-title = Zgłoszenie
creator-pending = Twoje zgłoszenie czeka na decyzję. Proponowany kod:
creator-approved = Jesteś w programie twórców. Dziękujemy!
creator-rejected = Twoje zgłoszenie zostało odrzucone. Powód:
creator-revoked = Twój status twórcy został odebrany. Powód:
creator-apply-code = Proponowany kod
creator-apply-code-hint = Od 3 do 20 liter (A–Z, bez znaków diakrytycznych) lub cyfr; bez spacji i symboli, takich jak „_” czy „-”. Administrator może go zmienić.
creator-apply-message = Wiadomość do administratora (opcjonalnie)
creator-apply-submit = Wyślij zgłoszenie
creator-not-eligible = Aby się zgłosić, połącz konto, które spełnia próg (płatne subskrypcje na Twitchu lub Kicku albo obserwujący na TikToku).

## Połączone konta

connections-title = Połączone konta
connections-steam-title = Steam
connections-steam-id = Steam ID
connections-steam-open = Otwórz profil
connections-steam-note = Konto, którym się logujesz. Nie można go odłączyć.
connections-faceit-title = FACEIT
# Zdanie składane: ten tekst, spacja, nazwa konta Steam, „. ” i connections-faceit-lead-after.
connections-faceit-lead = Połączymy konto FACEIT powiązane z Twoim kontem Steam
connections-faceit-lead-after = Twoje mecze i statystyki pojawią się w zakładce statystyk.
connections-faceit-connect = Połącz FACEIT
connections-faceit-soon = Wkrótce
connections-faceit-unavailable = Łączenie z FACEIT będzie dostępne wkrótce.
connections-faceit-error = Nie udało się sprawdzić połączenia z FACEIT. Odśwież stronę za chwilę.
connections-faceit-level = Poziom { $level } · { $elo } ELO
# Podsumowanie składane: „Zsynchronizowano 1204 mecze · ostatnia synchronizacja 05.11.2026”.
connections-faceit-synced = Zsynchronizowano
# Sam rzeczownik; liczba stoi przed nim.
connections-faceit-matches = { $count ->
    [one] mecz
    [few] mecze
    [many] meczów
   *[other] meczu
}
connections-faceit-last = ostatnia synchronizacja
connections-faceit-syncing = Trwa pierwsza synchronizacja. Mecze pojawią się w ciągu kilku minut.
connections-faceit-disconnect = Odłącz
connections-faceit-disconnect-note = Zsynchronizowane mecze zostaną usunięte.
connections-faceit-steam-mismatch = Twoje konto FACEIT nie jest już powiązane z Twoim kontem Steam. Odłącz je i połącz ponownie.
connections-faceit-not-found = Nie możemy już znaleźć tego konta w FACEIT. Odłącz je i połącz ponownie.
connections-valve-title = Historia meczów Valve
connections-valve-pill-none = Nie połączono
connections-valve-pill-syncing = Pierwsze sprawdzanie
connections-valve-pill-active = Aktywne
connections-valve-pill-attention = Wymaga uwagi
connections-valve-lead = Podaj kod uwierzytelniania gry i kod udostępniania ostatniego meczu, a tolvo będzie samo pobierać Twoje mecze z Valve.
connections-valve-auth-code = Kod uwierzytelniania gry
connections-valve-share-code = Kod udostępniania Twojego ostatniego meczu
connections-valve-help = Gdzie je znaleźć? (otwiera stronę pomocy Steam)
connections-valve-connect = Połącz
connections-valve-unavailable = Łączenie historii meczów Valve będzie dostępne wkrótce.
connections-valve-error = Nie udało się sprawdzić połączenia z historią meczów Valve. Odśwież stronę za chwilę.
# Etykieta po liczbie, np. „12 znalezionych meczów”.
connections-valve-found = { $count ->
    [one] znaleziony mecz
    [few] znalezione mecze
    [many] znalezionych meczów
   *[other] znalezionego meczu
}
connections-valve-syncing = Trwa pierwsze sprawdzanie. Mecze pojawią się w ciągu kilku minut.
connections-valve-checked-now = Ostatnio sprawdzono przed chwilą
connections-valve-checked-minutes = { $count ->
    [one] Ostatnio sprawdzono { $count } minutę temu
    [few] Ostatnio sprawdzono { $count } minuty temu
    [many] Ostatnio sprawdzono { $count } minut temu
   *[other] Ostatnio sprawdzono { $count } minuty temu
}
connections-valve-checked-hours = { $count ->
    [one] Ostatnio sprawdzono { $count } godzinę temu
    [few] Ostatnio sprawdzono { $count } godziny temu
    [many] Ostatnio sprawdzono { $count } godzin temu
   *[other] Ostatnio sprawdzono { $count } godziny temu
}
connections-valve-checked-date = Ostatnio sprawdzono { $date }
connections-valve-disconnect = Odłącz
connections-valve-disconnect-note = Oba kody zostaną usunięte z naszych serwerów. Mecze, które są już na tym komputerze, zostaną.
connections-valve-code-rejected = Valve odrzuciło kod uwierzytelniania. Odłącz historię meczów i połącz ją ponownie z nowym kodem.
connections-valve-share-code-expired = Kod udostępniania stracił ważność. Odłącz historię meczów i połącz ją ponownie z kodem z ostatniego meczu.
connections-valve-kept = { $count ->
    [one] { $count } znaleziony dotąd mecz zostaje na Twojej liście. Nowe pojawią się znowu, gdy połączenie zacznie działać.
    [few] { $count } znalezione dotąd mecze zostają na Twojej liście. Nowe pojawią się znowu, gdy połączenie zacznie działać.
    [many] { $count } znalezionych dotąd meczów zostaje na Twojej liście. Nowe pojawią się znowu, gdy połączenie zacznie działać.
   *[other] { $count } znalezionego dotąd meczu zostaje na Twojej liście. Nowe pojawią się znowu, gdy połączenie zacznie działać.
}

## Drużyna

team-title = Drużyna
team-invite-link-label = Link z zaproszeniem
team-member-remove = Usuń z drużyny
team-leave-link = Opuść drużynę
team-link-generate-new = Nowy link
team-link-disable = Wyłącz link
team-link-create = Utwórz link
team-no-team-title = Nie masz jeszcze drużyny
team-confirm-remove-title = Usuń członka drużyny
team-confirm-remove-prompt = Czy na pewno chcesz usunąć gracza { $name } z drużyny?
team-confirm-remove-submit = Usuń członka
team-confirm-leave-title = Opuść drużynę
team-confirm-leave-prompt = Czy na pewno chcesz opuścić drużynę { $team }? Stracisz dostęp do jej biblioteki. To, co do niej dodano, zostaje w drużynie.
team-confirm-leave-submit = Opuść drużynę
team-confirm-cancel = Anuluj
# Nazwa drużyny, która nie ma własnej nazwy.
team-unnamed = Drużyna gracza { $owner }
team-stat-roster = Skład
team-stat-arenas = Areny
team-stat-sets = Zestawy
team-tab-members = Członkowie
team-tab-sets = Zestawy
team-tab-arenas = Areny
team-tab-zeduvas = Zeduvy
team-choose = Wybierz drużynę
team-choose-submit = Pokaż
team-library-empty = Biblioteka drużyny jest pusta. Skopiuj do niej jeden ze swoich zestawów lub aren albo utwórz tutaj nowy zestaw.
team-set-new = Nowy zestaw drużyny
team-name-label = Nazwa drużyny
team-name-hint = Od 2 do 32 znaków. Puste pole usuwa nazwę: drużyna będzie się wtedy nazywać „{ $fallback }”.
team-name-save = Zapisz nazwę
team-role-player = Gracz
team-role-coach = Trener
team-col-player = Gracz
team-col-role = Rola
team-col-since = W drużynie od
team-col-actions = Działania
team-member-owner-badge = Właściciel
team-member-you = Ty
team-member-menu = Działania: { $name }
team-member-role-link = Zmień rolę
team-member-hand-over = Przekaż drużynę
team-link-hint = Każdy, kto otworzy ten link, dołączy do drużyny. Nowy link wyłącza poprzedni.
team-link-copy = Skopiuj link
team-role-label = Rola
team-role-title = Rola gracza { $name }
team-role-player-hint = Zmienia i usuwa to, co sam dodał do biblioteki drużyny.
team-role-coach-hint = Sztab drużyny, także analityk lub menedżer. Zmienia i usuwa wszystko w bibliotece drużyny.
team-role-save = Zapisz rolę
team-confirm-hand-over-title = Przekaż drużynę
team-confirm-hand-over-prompt = Czy na pewno chcesz przekazać drużynę { $team } graczowi { $name }? { $name } będzie zarządzać składem, nazwą i linkiem z zaproszeniem. Ty zostajesz w drużynie.
team-confirm-hand-over-submit = Przekaż
team-join-title = Dołącz do drużyny
team-join-owner-label = Właściciel
team-join-submit = Dołącz
team-join-own = To Twoja drużyna
team-join-already-member = Jesteś już członkiem tej drużyny
team-join-inactive = Link jest nieaktywny — poproś właściciela o nowy
team-join-goto-team = Przejdź do drużyny
team-join-team-label = Drużyna
team-join-notice-title = Zanim dołączysz
team-join-notice-members = Członkowie drużyny zobaczą Twoją nazwę, zdjęcie ze Steam, Twoją rolę i dzień dołączenia.
team-join-notice-library = To, co dodasz do biblioteki drużyny, zostaje w drużynie.
team-join-notice-leaving = Gdy opuścisz drużynę albo usunie Cię z niej właściciel, stracisz dostęp do jej biblioteki.
team-join-update-needed = Ta drużyna wymaga nowszej wersji launchera. Zaktualizuj launcher i otwórz link ponownie.

## Waluta

profile-currency-title = Waluta
profile-currency-hint = W tej walucie pokażemy Ci ceny.
profile-currency-auto = Automatycznie
profile-currency-submit = Zapisz walutę
profile-currency-saved = Waluta zapisana.
team-active-badge = Aktywna
team-paused-badge = Wstrzymana
team-state-paused = Drużyna jest wstrzymana
team-kept-roster = Skład zostaje.
team-more-members = { $count ->
    [one] i jeszcze { $count } członek
    [few] i jeszcze { $count } członków
    [many] i jeszcze { $count } członków
   *[other] i jeszcze { $count } członka
}
team-more-teams = { $count ->
    [one] i jeszcze { $count } drużyna
    [few] i jeszcze { $count } drużyny
    [many] i jeszcze { $count } drużyn
   *[other] i jeszcze { $count } drużyny
}
team-link-paused = Dopóki drużyna jest wstrzymana, link z zaproszeniem nikogo nie wpuści.
dashboard-account-unavailable = Marrowfin teraz nie odpowiada, więc Twoje konto, zestawy i powiadomienia są niedostępne. Twoje mecze, notatki i lokalny serwer działają jak zwykle.
# Follows the sentence that says how the service failed (it could not be reached, its answer could not be read…).
dashboard-account-parts-unavailable = Do tego czasu Twoje konto, zestawy i powiadomienia są niedostępne. Twoje mecze, notatki i lokalny serwer działają jak zwykle.
