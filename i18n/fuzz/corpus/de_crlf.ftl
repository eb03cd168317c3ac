# Zeilenenden CRLF, Umlaute: äöü
coach-percent = { $whole },{ $tenth }{ "\u00A0" }%
locale-preview = Vorschau
