# Окно
setup-window-title = Установщик Marrowfin
setup-minimize = Свернуть
setup-close = Закрыть
setup-steps = Ход установки
setup-step-1 = Шаг 1 из 3
setup-step-2 = Шаг 2 из 3
setup-step-3 = Шаг 3 из 3

# Приветствие
setup-welcome-title = Добро пожаловать в Marrowfin
setup-welcome-body = Тренировки для CS2: арены, зедувы и курсы на вашем собственном сервере в игре.
setup-feature-overlay = Оверлей в игре
setup-feature-overlay-body = Ctrl+Shift+CapsLock во время матча
setup-feature-team = Библиотека команды
setup-feature-team-body = Делитесь наборами и зедувами с командой
setup-feature-academy = Академия
setup-feature-academy-body = Курсы от основ до уровня профи
setup-legal-link = Условия и конфиденциальность
setup-next = Далее
setup-back = Назад

# Параметры
setup-options-title = Куда установить Marrowfin?
setup-options-body = tolvo устанавливается только для вас, без прав администратора.
setup-folder-label = Папка установки
setup-folder-change = Изменить
setup-folder-space = Нужно { $needed } и { $kept } в запасе · свободно { $free }
setup-folder-space-unknown = Нужно { $needed } и { $kept } в запасе
setup-folder-appended = В этой папке есть другие файлы, поэтому tolvo будет в подпапке «tolvo».
setup-folder-not-writable = В эту папку нельзя записывать. Выберите другую.
setup-folder-not-absolute = Выберите полный путь к папке.
setup-folder-no-space = На этом диске не хватает { $missing }. Освободите место или выберите другую папку.
setup-shortcut-desktop = Ярлык на рабочем столе
setup-shortcut-desktop-body = Пункт в меню приложений создаётся всегда.
setup-editor-label = Редактор арен
setup-editor-body = Ваши собственные тренировочные арены. Без него лаунчер загрузит его позже.
setup-install = Установить

# Ход работы
setup-installing-title = Установка
setup-updating-title = Обновление
setup-repairing-title = Восстановление
setup-uninstalling-title = Удаление
setup-phase-preparing = Подготовка…
setup-phase-copying = Копирование файлов…
setup-phase-finishing = Завершение…
setup-phase-removing = Удаление файлов…
setup-phase-cleaning = Уборка…
setup-eta = около { $seconds } с
setup-tip-label = Совет
setup-tip-overlay = В игре Ctrl+Shift+CapsLock открывает оверлей tolvo поверх CS2.
setup-tip-deeplink = Ссылки tolvo:// на сайте открываются сразу в лаунчере.
setup-tip-academy = Первый курс академии занимает десять минут и работает на любой карте.
setup-tip-steam = Войдите через Steam один раз; лаунчер запомнит вход.

# Готово
setup-done-title = Всё готово
setup-done-installed = tolvo установлен.
setup-done-updated = tolvo обновлён до версии { $version }.
setup-done-repaired = tolvo восстановлен.
setup-done-editor-kept = Редактор арен был открыт, поэтому остаётся в прежней версии. Лаунчер обновит его позже.
setup-launch = Запустить tolvo

# Управление
setup-manage-title = tolvo установлен
setup-manage-damaged-title = Установка tolvo повреждена
setup-fact-installed = Установлена
setup-fact-payload = Этот установщик
setup-manage-update = Обновить до { $version }
setup-manage-launch = Запустить
setup-manage-repair = Восстановить
setup-manage-older = У вас версия новее, чем в этом установщике.
setup-manage-cut-off = Последняя установка была прервана, не завершившись.
setup-manage-cut-off-repair = Последняя установка была прервана, не завершившись. Восстановление это исправит.
setup-manage-cut-off-update = Последняя установка была прервана, не завершившись. Обновление это исправит.
setup-damage-launcher = Лаунчер этой установки повреждён.
setup-damage-editor = Редактор этой установки повреждён.
setup-damage-editor-missing = Редактор этой установки отсутствует.
setup-mend-repair = Восстановление это исправит.
setup-mend-update = Обновление это исправит.
setup-mend-again = Запустите этот установщик снова и восстановите установку.
setup-launch-failed = tolvo не запустился.
setup-launch-failed-error = tolvo не запустился: { $error }
setup-manage-uninstall = Удалить

# Программа запущена
setup-running-title = Marrowfin запущен
setup-running-body = Закройте tolvo, чтобы продолжить. Установщик продолжит сам, когда приложение закроется.
setup-running-close = Закрыть tolvo за меня
setup-cancel = Отмена

# Удаление
setup-uninstall-eyebrow = Удаление
setup-uninstall-title = Удалить Marrowfin?
setup-uninstall-body = Приложение и его ярлыки будут удалены с этого компьютера. Ваш аккаунт и зедувы остаются на сервере.
setup-uninstall-purge = Также удалить мои данные: вход, настройки и данные сервера. Не отправленных результатов тренировок: { $runs }.
setup-uninstall-confirm = Удалить
setup-uninstalled-title = Marrowfin удалён
setup-uninstalled-body = Спасибо за тренировки. Ваш аккаунт ждёт вас.
setup-uninstalled-folder-left = Папка tolvo { $folder } остаётся: в ней есть файлы, которые установка не размещала ({ $files }). Удалите их сами, если они больше не нужны.
setup-uninstalled-folder-kept = Не удалось удалить папку tolvo { $folder }, поэтому она остаётся. Подробности в журнале.
setup-not-installed-title = Нечего удалять
setup-not-installed-body = tolvo не установлен на этом компьютере.

# Ошибки
setup-error-title = Что-то пошло не так
setup-error-no-space = На этом диске не хватает { $missing }. Освободите место или выберите другую папку.
setup-error-disk-full = Диск заполнился во время установки. Освободите место и попробуйте снова.
setup-error-not-writable = В эту папку нельзя записывать. Выберите другую.
setup-error-corrupt = Этот установщик повреждён. Скачайте его заново с сайта tolvo.
setup-error-installer = Установка не завершилась (код { $code }). Попробуйте снова или откройте журнал.
setup-error-uninstaller = Удаление не завершилось (код { $code }). Попробуйте снова или откройте журнал.
setup-error-takeover = Не удалось удалить предыдущую версию (Quarro), поэтому ничего не установлено. Удалите её деинсталлятором из её папки и попробуйте снова или откройте журнал.
setup-error-takeover-left = Не удалось полностью удалить предыдущую версию (Quarro): часть её файлов осталась в { $folder }. Закройте программы, которые могут их использовать, например антивирус, удалите эти файлы и попробуйте снова.
setup-error-io = Что-то пошло не так. Подробности в журнале.
setup-error-editor-not-installed = Лаунчер { $version } установлен, а редактор арен — нет.
setup-error-editor-not-updated = Лаунчер обновлён до версии { $version }, а редактор арен остался прежним.
setup-retry = Попробовать снова
setup-choose-folder = Выбрать папку
setup-download = Скачать установщик
setup-open-log = Открыть журнал
setup-log-place = Журнал находится здесь: { $path }
setup-log-not-opened = На этом компьютере нет программы, которая открывает журнал. Откройте его текстовым редактором: { $path }

# Правовая информация
setup-legal-title = Условия и конфиденциальность
setup-legal-body = Устанавливая tolvo, вы принимаете условия использования и политику конфиденциальности tolvo.
setup-legal-terms = Условия использования
setup-legal-privacy = Политика конфиденциальности

# Размеры
setup-size-mb = { $value } МБ
setup-size-gb = { $value } ГБ
