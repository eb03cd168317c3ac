## Flash messages shared by every page

flash-logged-out = Ви вийшли з системи.
flash-error-banned = Цей акаунт заблоковано.
flash-error-rate-limited = Забагато спроб. Спробуйте ще раз трохи згодом.

## Language switch

# Screen-reader label of the language menu; the current language's name follows after ": ".
locale-switch-label = Мова
field-required = Заповніть це поле.
field-cut = Вставлений текст обрізано до межі цього поля (символів: { $max }).
text-more-characters = { $count ->
    [one] і ще { $count } символ
    [few] і ще { $count } символи
   *[many] і ще { $count } символів
    [other] і ще { $count } символу
}
# Caption next to a language that is only offered as a preview.
locale-preview = попередній перегляд

## Page frame

# Accessible label of the home link with the product mark.
app-home = Marrowfin — головна сторінка
app-nav-label = Розділи панелі керування
app-menu = Меню
app-rail-label = Швидкі переходи панелі
skip-to-content = Перейти до вмісту
titlebar-label = Вікно
app-account-menu = Ваш акаунт
app-sign-out = Вийти

## Badges next to navigation entries

badge-beta = Бета
badge-new = Нове

## Navigation

nav-group-play = Гра
nav-group-train = Тренування
nav-group-results = Результати
nav-dashboard = Панель керування
nav-matchmaking = Матчмейкінг
nav-coach = Тренер
nav-matches = Матчі
nav-sessions = Сесії
nav-community = Спільнота
nav-arenas = Арени
nav-sets = Набори
nav-zeduvas = Зедуви
nav-my-sets = Мої набори
nav-leaderboards = Таблиці лідерів
nav-academy = Академія
nav-bootcamp = Буткемп
nav-guide = Як користуватися tolvo
nav-support = Підтримка
nav-tickets = Звернення
nav-profile = Профіль
nav-connections = Пов’язані акаунти
nav-privacy = Конфіденційність
nav-team = Моя команда
nav-main-label = Основна навігація
nav-home-label = Marrowfin — головна
nav-how = Як це працює
nav-features = Можливості
nav-locations = Розташування серверів
nav-panel = Панель гравця
nav-sign-out = Вийти
nav-sign-in = Увійти
nav-sign-up = Зареєструватися
nav-menu = Меню

## Footer

footer-product = Продукт
footer-account = Акаунт
footer-disclaimer = Marrowfin не пов’язаний з Valve Corporation і не схвалений нею. CS2 і Steam — торговельні марки Valve Corporation.
footer-terms = Умови використання
footer-privacy = Політика конфіденційності
nav-creator = Програма для авторів

## Searchable select

select-search = Пошук варіантів…
select-empty = Немає відповідних варіантів
