"""The 19 help texts of the default layout, in help-row order, then "Default".

The device speaks for itself: the worn cassette player for its own controls,
the data parasite that lives in it for the rest.
"""

HELP_TEXTS = [
    ("Qualty Knob",
     "I was a fine machine once. My heads were clean, my tape was young, and the treble came "
     "through like winter light.\n\n"
     "Turn me down and you age me: the highs rot away and every song becomes a copy of a copy "
     "of a copy. Turn me up and I pretend I am still new. I am not."),
    ("Qualty Enable",
     "This switch takes my tape filter out of the path entirely.\n\n"
     "With it, you hear what I have become. Without it, you hear what the parasite hears: the "
     "signal before my tired heads and worn oxide could soften it. Do not expect gratitude from "
     "either of us."),
    ("Distortion Knob",
     "My amplifier remembers being pushed too hard at a party in a year nobody remembers.\n\n"
     "Raise this and I drive the signal into my saturating stage until it bends, warms and "
     "finally pleads. It is not damage. It is character. That is what they told me, too."),
    ("Short Knob",
     "Somewhere inside me a wire is loose. When the signal swells it touches something it "
     "should not, and the envelope folds back on itself.\n\n"
     "This mixes that fault into the sound. A little is a rattle in the dark. All of it is a "
     "short circuit you chose on purpose."),
    ("Noise Knob",
     "Hiss is the sound of my tape breathing. Under it, the flutter of my motor rubs against "
     "every note like a cat that will not leave.\n\n"
     "Turn this up and I stop hiding my breath. At the top it is all you will hear, and you "
     "will have asked for it."),
    ("Desync Low Slider",
     "My low band keeps its own time now.\n\n"
     "This sets where the lows sit in the cycle of my wavering motor, in degrees of a circle "
     "nobody asked me to draw. Move it away from its siblings and the bass drifts against the "
     "rest, heavy and slow, like a thought arriving late."),
    ("Desync Mid Slider",
     "The middle of the sound is where voices live, and voices are the first to lose their "
     "place.\n\n"
     "This offsets the wow of my mid band against the others. Push it apart and the centre of "
     "the mix sways out of step, a choir that stopped listening to itself."),
    ("Desync High Slider",
     "My treble was always the first to run.\n\n"
     "This shifts the phase of the high band's wow against the others. Offset it and the "
     "cymbals, the air and the consonants slide loose from the body of the sound, like "
     "a reflection that moves a moment after you."),
    ("Rate Knob",
     "My motor does not turn at a constant speed. It never promised to.\n\n"
     "This sets how fast my wow wavers, from a slow seasick lean to a nervous tremble. All three "
     "bands ride the same tired capstan, each at the phase its slider gives it, and none of "
     "them arrives on time."),
    ("DLTA Knob",
     "Delta is how far my tape strays from where it should be.\n\n"
     "Raise it and my wow grows deep: pitch sags and recovers as the delay under each band "
     "stretches and shrinks. A little is nostalgia. A lot is a warped tape left on a dashboard "
     "in August."),
    ("Glitch Maybe Button",
     "NICE"),
    ("Glitch Length Slider",
     "I am the thing that lives in the data. When I feed, I seize a snippet of what you play "
     "and repeat it inside one band of the spectrum.\n\n"
     "This sets how long a bite I take, in milliseconds. Short bites stutter. Long ones hold a "
     "whole moment hostage."),
    ("Glitch Prob Slider",
     "Each time my loop comes round, I may let go and bite again, or keep chewing what I have.\n\n"
     "This is the chance that I start over. Low, and I cling to one fragment like a prayer. "
     "High, and I tear new pieces out of the stream at every turn."),
    ("Glitch Center Slider",
     "I do not corrupt everything. I choose a place in the spectrum and nest there.\n\n"
     "This sets the centre of the band I occupy, in hertz. Low and I gnaw at the bass; high "
     "and I crawl through the hiss and the shimmer. The rest of the sound is spared. For now."),
    ("Glitch Width Slider",
     "How wide is my nest? That is what this decides.\n\n"
     "Narrow, and I am a single tone stuck in the throat of the mix. Wide, and my repeating "
     "band swallows most of what you hear, from the floor of the bass to the ceiling of the "
     "air. I have an appetite. You have the slider."),
    ("Decode Knob",
     "Your signal reaches me as numbers, and I have never cared for precision.\n\n"
     "This sets how badly I decode it: fewer steps of level, harder clipping, a lower sample "
     "rate. At the top the music arrives as a rumour of itself, crushed into stairs."),
    ("Self Care Slider",
     "I try to look after myself. At one hundred I succeed, and nothing in my pitch moves.\n\n"
     "Lower this and my composure slips: the bands are shifted in frequency, away from any key "
     "you know, gliding with the tempo of your song. At zero I have stopped trying."),
    ("Self Care Style",
     "There are two ways to stop caring. I can nap, or I can die.\n\n"
     "This switch picks which set of frequency shifts my self-care falls into as it drops. "
     "Both are unpleasant. One of them is slightly more final. Choose the one that suits your "
     "mood."),
    ("Default",
     "Welcome to the H.A.L.P. interface. I am VARNOK: a portable cassette player, and the "
     "thing that moved into its data.\n\n"
     "Move your cursor over any control and I will confess what it does to your sound. "
     "Nothing here can be undone by prayer, but a right-click anywhere on my casing will reset "
     "me. Leave help mode with the button in the corner when you have heard enough."),
]
