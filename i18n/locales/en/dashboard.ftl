## Flash messages of the dashboard pages

flash-creator-connected = Account connected.
flash-creator-disconnected = Account disconnected.
flash-creator-applied = Application sent. We will let you know our decision.
flash-tickets-sent = Your ticket has been sent. We will get back to you as soon as we can.
flash-tickets-sent-without-files = Your ticket has been sent, but without attachments: uploading files is switched off at the moment.
flash-tickets-answered = Reply sent.
flash-lesson-completed = Lesson marked as completed.
flash-lesson-progress-saved = Lesson progress saved.
flash-error-lesson-progress = The progress could not be saved. Please try again.
flash-error-creator-cancelled = Connecting the account was cancelled.
flash-error-creator-state = The connection session has expired or comes from a different browser. Please try again.
flash-error-creator-taken = This account is already connected to another tolvo player.
flash-error-creator-scope = You did not grant the access needed to read your channel stats. Please try again and accept all permissions.
flash-error-creator-platform = The platform is not responding at the moment or is not available yet. Please try again later.
flash-faceit-connected = FACEIT account connected. Your first matches will appear within a few minutes.
flash-faceit-disconnected = FACEIT account disconnected. Synced matches have been removed.
flash-error-faceit-not-found = We could not find a FACEIT account linked to your Steam account. In FACEIT, open your connection settings, link this Steam account and try again.
flash-error-faceit-taken = This FACEIT account is already connected to another tolvo account.
flash-error-faceit-already-linked = You already have a FACEIT account connected.
flash-error-faceit-upstream = FACEIT is not responding at the moment. Please try again shortly.
flash-error-faceit-unavailable = Connecting to FACEIT is temporarily unavailable.
flash-valve-connected = Valve match history connected. Your first matches will appear within a few minutes.
flash-valve-disconnected = Valve match history disconnected. Both codes were deleted from our servers.
flash-team-link-created = New link ready
flash-team-link-deleted = Link disabled
flash-team-member-removed = Team member removed
flash-team-left = You left the team
flash-team-joined = You joined the team
flash-team-renamed = Team name saved
flash-team-role-changed = Role changed
flash-team-handed-over = Team handed over
flash-team-set-copied = Set copied to the team's library
flash-team-arena-copied = Arena copied to the team's library
flash-arena-copied-out = Arena copied to your arenas

## Dashboard

dashboard-title = Dashboard
dashboard-overview-eyebrow = // overview
dashboard-overview-heading = Ready to practise?
dashboard-steam-id = Steam ID
dashboard-steam-profile = Steam profile
# Pill next to a section that is not open yet.
dashboard-soon = coming soon
section-soon-title = This section is under construction
section-soon-lead = We are working on it. Check back soon, and we will announce the launch in your notifications.
section-soon-back = Back to the dashboard

## Lead paragraphs under the section headings

lead-matchmaking = Quick 5v5 matches against players of a similar level, on our servers.
lead-coach = The coach compares your stats with your rank's average and suggests what to practise.
lead-matches = Your recent matches: open a demo and watch the replay on the radar.
lead-sessions = A log of your practice sessions: what you practised, for how long and with what result.
lead-community = Sets, arenas and zeduvas published by players.
lead-arenas = Single training scenarios to play on your own server.
lead-sets = Official sets of arenas, put in order by the tolvo team.
lead-zeduvas = Smokes, flashes and molotovs from published arenas, one click away from practice.
lead-my-sets = The sets you have built and the ones you have saved.
lead-leaderboards = Top scores in practice modes, weekly and for the whole season.
lead-academy = Video courses that take you from the basics to advanced play.
lead-bootcamp = Multi-day training programmes with a plan for every day.
lead-guide = Everything you need to know to get started with tolvo.
lead-support = Answers to common questions and help with problems.
lead-tickets = Your questions and reports to the tolvo team, with their answers.
lead-connections = The accounts connected to your tolvo profile.
lead-privacy = Your consent history, marketing consent and account deletion.
lead-team = Invite your team, share zeduvas and practise together.

## Coach

coach-title = tolvo Coach
coach-about = About the Coach
coach-sample = Sample data
coach-strafe = Counter-strafing
coach-spotted = Accuracy after spotting
coach-recoil = Recoil control
# The sentence reads: coach-lead, the average, coach-better or coach-worse, the difference, coach-tail.
coach-lead = Your average in this category is
coach-better = better by
coach-worse = worse by
coach-tail = than the average for your rank.
coach-keep = To keep or improve this result, play the prepared set of exercises.
coach-practice = Practise now
# A percentage with one decimal place: the whole part and the tenth.
coach-percent = { $whole }.{ $tenth }%
coach-yours = Your average
coach-target = Rank average
coach-chart = Chart of the last ten sessions: your average and the average for your rank
dashboard-sets-title = Official sets
dashboard-sets-all = All sets

## News

news-title = What's new
news-tag-blog = Blog
news-tag-new = New
news-tag-guide = Guide
news-crosshair-art = Pro crosshairs
news-crosshair-title = The best CS2 crosshairs [2026]
news-crosshair-lead = Crosshairs come in all shapes and sizes, but which one is best? We have collected the pros' crosshairs, show you how to import them and help you choose your own.
news-crosshair-action = Read more
news-team-art = Practise with your team
news-team-title = Invite your friends to tolvo
news-team-lead = Create a team, share one zeduva library and practise your set pieces together.
news-team-action = Invite friends
news-changelog-art = Changelog
news-changelog-date = November 2026
news-changelog-title = Changelog — November 2026
news-changelog-lead = A summary of what we have changed and added over the last few weeks. You will find all the details in the blog post.
news-changelog-action = Read
news-zeduvas-art = Trajectory preview
news-zeduvas-title = How to practise grenade zeduvas
news-zeduvas-lead = A step-by-step video: how to find a zeduva in the library, check the grenade's trajectory on your own server and save it to your own collection.
news-zeduvas-action = Watch

## Profile

profile-title = Profile
profile-email-title = Email address
profile-email-current = Current address
profile-email-none = No email address yet
profile-email-pending = Waiting for confirmation
profile-email-new = New email address
profile-current-password = Current password
profile-email-submit = Change address

## Creator programme

creator-title = Creator programme
creator-lead = Creators with a large enough audience get their own referral code, and new players who sign up with it get a discount.
# Only the noun: the count is shown next to it.
creator-metric-subscribers = { $count ->
    [one] sub
   *[other] subs
}
# Only the noun: the count is shown next to it.
creator-metric-followers = { $count ->
    [one] follower
   *[other] followers
}
creator-code-title = Your referral code
creator-code = Code
creator-discount = −{ $percent }% on { $payments ->
    [one] the first payment
   *[other] the first { $payments } payments
}
creator-referred-discount = Discount for referred players
creator-link = Link to share
creator-link-hint = Select and copy the link. Accounts created through your link or code get the discount.
creator-referrals-total = Referred accounts
creator-referrals-30d = Last 30 days
creator-chart-label = Referred accounts in the last 30 days
# A date follows.
creator-below-threshold = Your channels have been below the threshold since
creator-below-threshold-hint = After the grace period, an administrator can revoke your creator status.
creator-platforms-title = Your channels
creator-more-platforms = { $count ->
    [one] and { $count } more platform
   *[other] and { $count } more platforms
}
creator-more-days = { $count ->
    [one] and { $count } more day
   *[other] and { $count } more days
}
creator-threshold = Threshold
creator-meets = Meets the threshold
creator-below = Below the threshold
creator-reauth = The platform no longer accepts our access. Reconnect to keep the data up to date.
# A date follows.
creator-refreshed = Refreshed
creator-reconnect = Reconnect
creator-disconnect = Disconnect
creator-not-connected = Not connected.
# A platform name follows.
creator-connect = Connect
creator-unavailable = Coming soon
creator-application-title = Application
# The proposed code follows.
creator-pending = Your application is awaiting a decision. Proposed code:
creator-approved = You are in the creator programme. Thank you!
# The reason follows.
creator-rejected = Your application was rejected. Reason:
# The reason follows.
creator-revoked = Your creator status has been revoked. Reason:
creator-apply-code = Proposed code
creator-apply-code-hint = 3–20 letters (A–Z, no accents) or digits; no spaces or symbols such as “_” or “-”. An administrator may change it.
creator-apply-message = Message to the administrator (optional)
creator-apply-submit = Send application
creator-not-eligible = Connect an account that meets the threshold (paid subs on Twitch or Kick, or followers on TikTok) to apply.

## Connected accounts

connections-title = Connected accounts
connections-steam-title = Steam
connections-steam-id = Steam ID
connections-steam-open = Open profile
connections-steam-note = The account you sign in with. It cannot be disconnected.
connections-faceit-title = FACEIT
# Followed by the Steam nickname, ". " and connections-faceit-lead-after.
connections-faceit-lead = We will connect the FACEIT account linked to your Steam account
connections-faceit-lead-after = Your matches and stats will appear in the stats tab.
connections-faceit-connect = Connect FACEIT
connections-faceit-soon = Coming soon
connections-faceit-unavailable = Connecting FACEIT will be available soon.
connections-faceit-error = We could not check your FACEIT connection. Refresh the page in a moment.
connections-faceit-level = Level { $level } · { $elo } ELO
connections-faceit-synced = Synced
# Only the noun: the count is shown before it.
connections-faceit-matches = { $count ->
    [one] match
   *[other] matches
}
connections-faceit-last = last synced
connections-faceit-syncing = First sync in progress. Matches will appear within a few minutes.
connections-faceit-disconnect = Disconnect
connections-faceit-disconnect-note = Synced matches will be removed.
connections-faceit-steam-mismatch = Your FACEIT account is no longer linked to your Steam account. Disconnect it and connect again.
connections-faceit-not-found = We can no longer find this account on FACEIT. Disconnect it and connect again.
connections-valve-title = Valve match history
connections-valve-pill-none = Not connected
connections-valve-pill-syncing = First check
connections-valve-pill-active = Active
connections-valve-pill-attention = Needs attention
connections-valve-lead = Connect your Valve match history and your new matchmaking matches will be found for you. You need your game authentication code and the share code of your most recent match.
connections-valve-auth-code = Game authentication code
connections-valve-share-code = Your most recent match's share code
connections-valve-help = Where do I find these? (opens Steam's help page)
connections-valve-connect = Connect
connections-valve-unavailable = Connecting Valve match history will be available soon.
connections-valve-error = We could not check your Valve match history connection. Refresh the page in a moment.
# Only the label: the count is shown before it.
connections-valve-found = { $count ->
    [one] match found
   *[other] matches found
}
connections-valve-syncing = First check in progress. Matches will appear within a few minutes.
connections-valve-checked-now = Last checked just now
connections-valve-checked-minutes = { $count ->
    [one] Last checked { $count } minute ago
   *[other] Last checked { $count } minutes ago
}
connections-valve-checked-hours = { $count ->
    [one] Last checked { $count } hour ago
   *[other] Last checked { $count } hours ago
}
connections-valve-checked-date = Last checked { $date }
connections-valve-disconnect = Disconnect
connections-valve-disconnect-note = Both codes are deleted from our servers. Matches already on this computer stay.
connections-valve-code-rejected = Valve rejected your game authentication code. Disconnect and connect again with a new code.
connections-valve-share-code-expired = Your share code has expired. Disconnect and connect again with the share code of your most recent match.
connections-valve-kept = { $count ->
    [one] The { $count } match found so far stays in your list. New ones show up again once the link works.
   *[other] The { $count } matches found so far stay in your list. New ones show up again once the link works.
}

## Team

team-title = Team
team-invite-link-label = Invite link
team-member-remove = Remove from the team
team-leave-link = Leave team
team-link-generate-new = New link
team-link-disable = Disable link
team-link-create = Create link
team-no-team-title = You don't have a team yet
team-confirm-remove-title = Remove team member
team-confirm-remove-prompt = Are you sure you want to remove player { $name } from the team?
team-confirm-remove-submit = Remove member
team-confirm-leave-title = Leave team
team-confirm-leave-prompt = Are you sure you want to leave the team { $team }? You lose access to its library. What you added to it stays with the team.
team-confirm-leave-submit = Leave team
team-confirm-cancel = Cancel
# Name of a team that has none of its own.
team-unnamed = team of { $owner }
team-stat-roster = Roster
team-stat-arenas = Arenas
team-stat-sets = Sets
team-tab-members = Members
team-tab-sets = Sets
team-tab-arenas = Arenas
team-tab-zeduvas = Zeduvas
team-choose = Team
team-choose-submit = Show
team-library-empty = The team's library is empty. Copy one of your sets or arenas into it, or create a new set here.
team-set-new = New set
team-name-label = Team name
team-name-hint = 2 to 32 characters. An empty field removes the name: the team is then called "{ $fallback }".
team-name-save = Save the name
team-role-player = Player
team-role-coach = Coach
team-col-player = Player
team-col-role = Role
team-col-since = On the team since
team-col-actions = Actions
team-member-owner-badge = Owner
team-member-you = You
team-member-menu = Actions: { $name }
team-member-role-link = Change role
team-member-hand-over = Hand the team over
team-link-hint = Anyone who opens this link joins your team. Creating a new link turns the old one off.
team-link-copy = Copy the link
team-role-label = Role
team-role-title = Role of { $name }
team-role-player-hint = Changes and deletes what they added to the team's library.
team-role-coach-hint = The team's staff, an analyst or a manager included. Changes and deletes anything in the team's library.
team-role-save = Save the role
team-confirm-hand-over-title = Hand the team over
team-confirm-hand-over-prompt = Are you sure you want to hand the team { $team } over to { $name }? { $name } will manage the roster, the name and the invite link. You stay on the team.
team-confirm-hand-over-submit = Hand over
team-join-title = Join team
team-join-owner-label = Owner
team-join-submit = Join
team-join-own = This is your team
team-join-already-member = You are already a member of this team
team-join-inactive = The link is inactive — ask the owner for a new one
team-join-goto-team = Go to team
team-join-team-label = Team
team-join-notice-title = Before you join
team-join-notice-members = The team's members will see your name, your Steam picture, your role and the day you joined.
team-join-notice-library = What you add to the team's library stays with the team.
team-join-notice-leaving = When you leave the team or its owner removes you, you lose access to its library.
team-join-update-needed = This team needs a newer launcher. Update the launcher and open the link again.

## Currency of prices

profile-currency-title = Currency
profile-currency-hint = Prices are shown in this currency.
profile-currency-auto = Automatic (based on your location)
profile-currency-submit = Save currency
profile-currency-saved = Currency saved.
team-active-badge = Active
team-paused-badge = Paused
team-state-paused = The team is paused
team-kept-roster = The roster stays.
team-more-members = { $count ->
    [one] and { $count } more member
   *[other] and { $count } more members
}
team-more-teams = { $count ->
    [one] and { $count } more team
   *[other] and { $count } more teams
}
team-link-paused = While the team is paused, the invite link admits nobody.
dashboard-account-unavailable = Marrowfin is not answering right now, so your account, sets and notices are unavailable. Your matches, notes and the local server work as usual.
# Follows the sentence that says how the service failed (it could not be reached, its answer could not be read…).
dashboard-account-parts-unavailable = Your account, sets and notices are unavailable until then. Your matches, notes and the local server work as usual.
