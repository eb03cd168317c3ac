## Flash messages shared by every page

flash-logged-out = Вы вышли из системы.
flash-error-banned = Этот аккаунт заблокирован.
flash-error-rate-limited = Слишком много попыток. Попробуйте чуть позже.

## Language switch

# Screen-reader label of the language menu; the current language's name follows after ": ".
locale-switch-label = Язык
field-required = Заполните это поле.
field-cut = Вставленный текст обрезан до предела этого поля (символов: { $max }).
text-more-characters = { $count ->
    [one] и ещё { $count } символ
    [few] и ещё { $count } символа
   *[many] и ещё { $count } символов
    [other] и ещё { $count } символа
}
# Caption next to a language that is only offered as a preview.
locale-preview = предпросмотр

## Page frame

# Accessible label of the home link with the product mark.
app-home = Marrowfin — главная страница
app-nav-label = Разделы панели управления
app-menu = Меню
app-rail-label = Быстрые переходы панели
skip-to-content = Перейти к содержимому
titlebar-label = Окно
app-account-menu = Ваш аккаунт
app-sign-out = Выйти

## Badges next to navigation entries

badge-beta = Бета
badge-new = Новое

## Navigation

nav-group-play = Игра
nav-group-train = Тренировки
nav-group-results = Результаты
nav-dashboard = Панель управления
nav-matchmaking = Матчмейкинг
nav-coach = Тренер
nav-matches = Матчи
nav-sessions = Сессии
nav-community = Сообщество
nav-arenas = Арены
nav-sets = Наборы
nav-zeduvas = Зедувы
nav-my-sets = Мои наборы
nav-leaderboards = Рейтинги
nav-academy = Академия
nav-bootcamp = Буткемп
nav-guide = Как пользоваться tolvo
nav-support = Поддержка
nav-tickets = Обращения
nav-profile = Профиль
nav-connections = Связанные аккаунты
nav-privacy = Конфиденциальность
nav-team = Моя команда
nav-main-label = Основная навигация
nav-home-label = Marrowfin — главная
nav-how = Как это работает
nav-features = Возможности
nav-locations = Расположение серверов
nav-panel = Панель игрока
nav-sign-out = Выйти
nav-sign-in = Войти
nav-sign-up = Регистрация
nav-menu = Меню

## Footer

footer-product = Продукт
footer-account = Аккаунт
footer-disclaimer = Marrowfin не связан с Valve Corporation и не одобрен ею. CS2 и Steam — товарные знаки Valve Corporation.
footer-terms = Условия использования
footer-privacy = Политика конфиденциальности
nav-creator = Программа для авторов

## Searchable select

select-search = Поиск вариантов…
select-empty = Нет подходящих вариантов
