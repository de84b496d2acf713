# The large channel plans of the benchmarks, sourced by plan_bench.sh and board_cost.sh:
#   make_plain ROWS FILE   a plain CSV of channels all over the dialogue's three modes
#   make_chirp ROWS FILE   a CHIRP export of UHF repeaters with every Duplex
# Channels all over the three modes: 12.5 kHz UHF repeaters, 5 kHz and 6.25 kHz VHF.
make_plain() {
  awk -v n="$1" 'BEGIN {
    print "tx_mhz,rx_mhz,if_mhz,step_khz,name"
    for (i = 0; i < n; i++) {
      k = i % 3
      if (k == 0) printf "%.4f,%.4f,,,\"UHF, %d\"\n", 440 + (i % 4000) * 0.0125, 445 + (i % 4000) * 0.0125, i
      else if (k == 1) printf "%.3f,%.3f,21.4,5,VHF %d\n", 140 + (i % 2000) * 0.005, 150 + (i % 2000) * 0.005, i
      else printf "%.5f,%.5f,10.7,6.25,low %d\n", 150 + (i % 1600) * 0.00625, 160 + (i % 1600) * 0.00625, i
    }
  }' > "$2"
}
make_chirp() {
  awk -v n="$1" 'BEGIN {
    printf "\xef\xbb\xbfLocation,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
    printf "DtcsPolarity,Mode,TStep,Skip,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n"
    split(",+,-,split,off", duplex, ",")
    for (i = 0; i < n; i++) {
      d = duplex[i % 5 + 1]
      f = 440 + (i % 4000) * 0.0125
      off = d == "split" ? sprintf("%.6f", f - 5) : "5.000000"
      printf "%d,\"Rptr %d, north\",%.6f,%s,%s,Tone,88.5,88.5,023,NN,FM,12.50,,,,,,\r\n", i, i, f, d, off
    }
  }' > "$2"
}
