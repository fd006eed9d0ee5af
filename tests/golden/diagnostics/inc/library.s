// A library of helpers, none of which the including macro calls.
proc Helper1()
  Message("helper 1")
end
proc Helper2()
  Message("helper 2")
end
proc Helper3()
  Message("helper 3")
end
proc Helper4()
  Message("helper 4")
end
proc Helper5()
  Message("helper 5")
end
proc Helper6()
  Message("helper 6")
end
proc Helper7()
  Message("helper 7")
end
proc Helper8()
  Message("helper 8")
end
proc Helper9()
  Message("helper 9")
end
proc Helper10()
  Message("helper 10")
end
proc Helper11()
  Message("helper 11")
end
proc Helper12()
  Message("helper 12")
end
proc Helper13()
  Message("helper 13")
end
proc Helper14()
  Message("helper 14")
end
proc Helper15()
  Message("helper 15")
end
proc Helper16()
  Message("helper 16")
end
proc Helper17()
  Message("helper 17")
end
proc Helper18()
  Message("helper 18")
end
proc Helper19()
  Message("helper 19")
end
proc Helper20()
  Message("helper 20")
end
proc Helper21()
  Message("helper 21")
end
proc Helper22()
  Message("helper 22")
end
proc Helper23()
  Message("helper 23")
end
proc Helper24()
  Message("helper 24")
end
proc Helper25()
  Message("helper 25")
end
proc Helper26()
  Message("helper 26")
end
proc Helper27()
  Message("helper 27")
end
proc Helper28()
  Message("helper 28")
end
proc Helper29()
  Message("helper 29")
end
proc Helper30()
  Message("helper 30")
end
proc Helper31()
  Message("helper 31")
end
proc Helper32()
  Message("helper 32")
end
proc Helper33()
  Message("helper 33")
end
proc Helper34()
  Message("helper 34")
end
proc Helper35()
  Message("helper 35")
end
proc Helper36()
  Message("helper 36")
end
proc Helper37()
  Message("helper 37")
end
proc Helper38()
  Message("helper 38")
end
proc Helper39()
  Message("helper 39")
end
proc Helper40()
  Message("helper 40")
end
proc Helper41()
  Message("helper 41")
end
proc Helper42()
  Message("helper 42")
end
proc Helper43()
  Message("helper 43")
end
proc Helper44()
  Message("helper 44")
end
proc Helper45()
  Message("helper 45")
end
proc Helper46()
  Message("helper 46")
end
proc Helper47()
  Message("helper 47")
end
proc Helper48()
  Message("helper 48")
end
proc Helper49()
  Message("helper 49")
end
proc Helper50()
  Message("helper 50")
end
proc Helper51()
  Message("helper 51")
end
proc Helper52()
  Message("helper 52")
end
proc Helper53()
  Message("helper 53")
end
proc Helper54()
  Message("helper 54")
end
proc Helper55()
  Message("helper 55")
end
proc Helper56()
  Message("helper 56")
end
proc Helper57()
  Message("helper 57")
end
proc Helper58()
  Message("helper 58")
end
proc Helper59()
  Message("helper 59")
end
proc Helper60()
  Message("helper 60")
end
proc Helper61()
  Message("helper 61")
end
proc Helper62()
  Message("helper 62")
end
proc Helper63()
  Message("helper 63")
end
proc Helper64()
  Message("helper 64")
end
proc Helper65()
  Message("helper 65")
end
proc Helper66()
  Message("helper 66")
end
proc Helper67()
  Message("helper 67")
end
proc Helper68()
  Message("helper 68")
end
proc Helper69()
  Message("helper 69")
end
proc Helper70()
  Message("helper 70")
end
proc Helper71()
  Message("helper 71")
end
proc Helper72()
  Message("helper 72")
end
proc Helper73()
  Message("helper 73")
end
proc Helper74()
  Message("helper 74")
end
proc Helper75()
  Message("helper 75")
end
proc Helper76()
  Message("helper 76")
end
proc Helper77()
  Message("helper 77")
end
proc Helper78()
  Message("helper 78")
end
proc Helper79()
  Message("helper 79")
end
proc Helper80()
  Message("helper 80")
end
proc Helper81()
  Message("helper 81")
end
proc Helper82()
  Message("helper 82")
end
proc Helper83()
  Message("helper 83")
end
proc Helper84()
  Message("helper 84")
end
proc Helper85()
  Message("helper 85")
end
proc Helper86()
  Message("helper 86")
end
proc Helper87()
  Message("helper 87")
end
proc Helper88()
  Message("helper 88")
end
proc Helper89()
  Message("helper 89")
end
proc Helper90()
  Message("helper 90")
end
proc Helper91()
  Message("helper 91")
end
proc Helper92()
  Message("helper 92")
end
proc Helper93()
  Message("helper 93")
end
proc Helper94()
  Message("helper 94")
end
proc Helper95()
  Message("helper 95")
end
proc Helper96()
  Message("helper 96")
end
proc Helper97()
  Message("helper 97")
end
proc Helper98()
  Message("helper 98")
end
proc Helper99()
  Message("helper 99")
end
proc Helper100()
  Message("helper 100")
end
proc Helper101()
  Message("helper 101")
end
proc Helper102()
  Message("helper 102")
end
proc Helper103()
  Message("helper 103")
end
proc Helper104()
  Message("helper 104")
end
proc Helper105()
  Message("helper 105")
end
proc Helper106()
  Message("helper 106")
end
proc Helper107()
  Message("helper 107")
end
proc Helper108()
  Message("helper 108")
end
proc Helper109()
  Message("helper 109")
end
proc Helper110()
  Message("helper 110")
end
proc Helper111()
  Message("helper 111")
end
proc Helper112()
  Message("helper 112")
end
proc Helper113()
  Message("helper 113")
end
proc Helper114()
  Message("helper 114")
end
proc Helper115()
  Message("helper 115")
end
proc Helper116()
  Message("helper 116")
end
proc Helper117()
  Message("helper 117")
end
proc Helper118()
  Message("helper 118")
end
proc Helper119()
  Message("helper 119")
end
proc Helper120()
  Message("helper 120")
end
proc Helper121()
  Message("helper 121")
end
proc Helper122()
  Message("helper 122")
end
proc Helper123()
  Message("helper 123")
end
proc Helper124()
  Message("helper 124")
end
proc Helper125()
  Message("helper 125")
end
proc Helper126()
  Message("helper 126")
end
proc Helper127()
  Message("helper 127")
end
proc Helper128()
  Message("helper 128")
end
proc Helper129()
  Message("helper 129")
end
proc Helper130()
  Message("helper 130")
end
proc Helper131()
  Message("helper 131")
end
proc Helper132()
  Message("helper 132")
end
proc Helper133()
  Message("helper 133")
end
proc Helper134()
  Message("helper 134")
end
proc Helper135()
  Message("helper 135")
end
proc Helper136()
  Message("helper 136")
end
proc Helper137()
  Message("helper 137")
end
proc Helper138()
  Message("helper 138")
end
proc Helper139()
  Message("helper 139")
end
proc Helper140()
  Message("helper 140")
end
proc Helper141()
  Message("helper 141")
end
proc Helper142()
  Message("helper 142")
end
proc Helper143()
  Message("helper 143")
end
proc Helper144()
  Message("helper 144")
end
proc Helper145()
  Message("helper 145")
end
proc Helper146()
  Message("helper 146")
end
proc Helper147()
  Message("helper 147")
end
proc Helper148()
  Message("helper 148")
end
proc Helper149()
  Message("helper 149")
end
proc Helper150()
  Message("helper 150")
end
proc Helper151()
  Message("helper 151")
end
proc Helper152()
  Message("helper 152")
end
proc Helper153()
  Message("helper 153")
end
proc Helper154()
  Message("helper 154")
end
proc Helper155()
  Message("helper 155")
end
proc Helper156()
  Message("helper 156")
end
proc Helper157()
  Message("helper 157")
end
proc Helper158()
  Message("helper 158")
end
proc Helper159()
  Message("helper 159")
end
proc Helper160()
  Message("helper 160")
end
proc Helper161()
  Message("helper 161")
end
proc Helper162()
  Message("helper 162")
end
proc Helper163()
  Message("helper 163")
end
proc Helper164()
  Message("helper 164")
end
proc Helper165()
  Message("helper 165")
end
proc Helper166()
  Message("helper 166")
end
proc Helper167()
  Message("helper 167")
end
proc Helper168()
  Message("helper 168")
end
proc Helper169()
  Message("helper 169")
end
proc Helper170()
  Message("helper 170")
end
proc Helper171()
  Message("helper 171")
end
proc Helper172()
  Message("helper 172")
end
proc Helper173()
  Message("helper 173")
end
proc Helper174()
  Message("helper 174")
end
proc Helper175()
  Message("helper 175")
end
proc Helper176()
  Message("helper 176")
end
proc Helper177()
  Message("helper 177")
end
proc Helper178()
  Message("helper 178")
end
proc Helper179()
  Message("helper 179")
end
proc Helper180()
  Message("helper 180")
end
proc Helper181()
  Message("helper 181")
end
proc Helper182()
  Message("helper 182")
end
proc Helper183()
  Message("helper 183")
end
proc Helper184()
  Message("helper 184")
end
proc Helper185()
  Message("helper 185")
end
proc Helper186()
  Message("helper 186")
end
proc Helper187()
  Message("helper 187")
end
proc Helper188()
  Message("helper 188")
end
proc Helper189()
  Message("helper 189")
end
proc Helper190()
  Message("helper 190")
end
proc Helper191()
  Message("helper 191")
end
proc Helper192()
  Message("helper 192")
end
proc Helper193()
  Message("helper 193")
end
proc Helper194()
  Message("helper 194")
end
proc Helper195()
  Message("helper 195")
end
proc Helper196()
  Message("helper 196")
end
proc Helper197()
  Message("helper 197")
end
proc Helper198()
  Message("helper 198")
end
proc Helper199()
  Message("helper 199")
end
proc Helper200()
  Message("helper 200")
end
proc Helper201()
  Message("helper 201")
end
proc Helper202()
  Message("helper 202")
end
proc Helper203()
  Message("helper 203")
end
proc Helper204()
  Message("helper 204")
end
proc Helper205()
  Message("helper 205")
end
proc Helper206()
  Message("helper 206")
end
proc Helper207()
  Message("helper 207")
end
proc Helper208()
  Message("helper 208")
end
proc Helper209()
  Message("helper 209")
end
proc Helper210()
  Message("helper 210")
end
proc Helper211()
  Message("helper 211")
end
proc Helper212()
  Message("helper 212")
end
proc Helper213()
  Message("helper 213")
end
proc Helper214()
  Message("helper 214")
end
proc Helper215()
  Message("helper 215")
end
proc Helper216()
  Message("helper 216")
end
proc Helper217()
  Message("helper 217")
end
proc Helper218()
  Message("helper 218")
end
proc Helper219()
  Message("helper 219")
end
proc Helper220()
  Message("helper 220")
end
proc Helper221()
  Message("helper 221")
end
proc Helper222()
  Message("helper 222")
end
proc Helper223()
  Message("helper 223")
end
proc Helper224()
  Message("helper 224")
end
proc Helper225()
  Message("helper 225")
end
proc Helper226()
  Message("helper 226")
end
proc Helper227()
  Message("helper 227")
end
proc Helper228()
  Message("helper 228")
end
proc Helper229()
  Message("helper 229")
end
proc Helper230()
  Message("helper 230")
end
proc Helper231()
  Message("helper 231")
end
proc Helper232()
  Message("helper 232")
end
proc Helper233()
  Message("helper 233")
end
proc Helper234()
  Message("helper 234")
end
proc Helper235()
  Message("helper 235")
end
proc Helper236()
  Message("helper 236")
end
proc Helper237()
  Message("helper 237")
end
proc Helper238()
  Message("helper 238")
end
proc Helper239()
  Message("helper 239")
end
proc Helper240()
  Message("helper 240")
end
proc Helper241()
  Message("helper 241")
end
proc Helper242()
  Message("helper 242")
end
proc Helper243()
  Message("helper 243")
end
proc Helper244()
  Message("helper 244")
end
proc Helper245()
  Message("helper 245")
end
proc Helper246()
  Message("helper 246")
end
proc Helper247()
  Message("helper 247")
end
proc Helper248()
  Message("helper 248")
end
proc Helper249()
  Message("helper 249")
end
proc Helper250()
  Message("helper 250")
end
proc Helper251()
  Message("helper 251")
end
proc Helper252()
  Message("helper 252")
end
proc Helper253()
  Message("helper 253")
end
proc Helper254()
  Message("helper 254")
end
proc Helper255()
  Message("helper 255")
end
proc Helper256()
  Message("helper 256")
end
proc Helper257()
  Message("helper 257")
end
proc Helper258()
  Message("helper 258")
end
proc Helper259()
  Message("helper 259")
end
proc Helper260()
  Message("helper 260")
end
proc Helper261()
  Message("helper 261")
end
proc Helper262()
  Message("helper 262")
end
proc Helper263()
  Message("helper 263")
end
proc Helper264()
  Message("helper 264")
end
proc Helper265()
  Message("helper 265")
end
proc Helper266()
  Message("helper 266")
end
proc Helper267()
  Message("helper 267")
end
proc Helper268()
  Message("helper 268")
end
proc Helper269()
  Message("helper 269")
end
proc Helper270()
  Message("helper 270")
end
proc Helper271()
  Message("helper 271")
end
proc Helper272()
  Message("helper 272")
end
proc Helper273()
  Message("helper 273")
end
proc Helper274()
  Message("helper 274")
end
proc Helper275()
  Message("helper 275")
end
proc Helper276()
  Message("helper 276")
end
proc Helper277()
  Message("helper 277")
end
proc Helper278()
  Message("helper 278")
end
proc Helper279()
  Message("helper 279")
end
proc Helper280()
  Message("helper 280")
end
proc Helper281()
  Message("helper 281")
end
proc Helper282()
  Message("helper 282")
end
proc Helper283()
  Message("helper 283")
end
proc Helper284()
  Message("helper 284")
end
proc Helper285()
  Message("helper 285")
end
proc Helper286()
  Message("helper 286")
end
proc Helper287()
  Message("helper 287")
end
proc Helper288()
  Message("helper 288")
end
proc Helper289()
  Message("helper 289")
end
proc Helper290()
  Message("helper 290")
end
proc Helper291()
  Message("helper 291")
end
proc Helper292()
  Message("helper 292")
end
proc Helper293()
  Message("helper 293")
end
proc Helper294()
  Message("helper 294")
end
proc Helper295()
  Message("helper 295")
end
proc Helper296()
  Message("helper 296")
end
proc Helper297()
  Message("helper 297")
end
proc Helper298()
  Message("helper 298")
end
proc Helper299()
  Message("helper 299")
end
proc Helper300()
  Message("helper 300")
end
