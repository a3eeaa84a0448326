#include "GlitchGlyphPool.h"

// 126 upper-case, 126 lower-case, 57 digits, 75 symbols. No letter that reads
// like a digit, so a half-typed phrase never seems to say something it does not.
constexpr std::u16string_view kGlitchGlyphPool = u"59Rq-VRU7z^wfR6p3*^dmfhcxK_@rLn=GS&Q!@CF!!?3ZV#e"
                                                 u"3Z?=Bsbjv*#GJy63tZAcusF8jyY3%-#RpsDSqpz6naj72QuH"
                                                 u"UH6e=B-?7gfdkc*K4+-t^7xnA5yAE94v=PT%s!my9=h!Yg&2"
                                                 u"HTu4cz#@gNVPAN8wXU*TBfGXqTb55-LkRrSVHwNx89KvrxM&"
                                                 u"adYtev^W9T+*egBaz45r6v8K#%CPG$S_?Mmp4@QbaGCN3zEk"
                                                 u"tM4ph7tV^JhD?cqkK6r3Fd&mW9ugP=nBS-f#Q%48%*Fw2TCu"
                                                 u"PZ!sLrWj%WM52WQNw28yHYeLzp$Uf$___6Enj92?G$A^aSXL"
                                                 u"hJD2++7dms@UkbEMjJZwbR$+C8YXqEb7Q@XxFJDv7&+5CkgD";
